// A skinned dialog with a skinned list and buttons, and a message box over
// it, written as one PNG (frameloom_skin.png in the working directory) for
// a person to judge the look.

#include "platform/mfc/AfxResource.h"

#include <gtest/gtest.h>

#include "platform/win32/Utf.h"

#include <cstdio>
#include <cstring>

#include "platform/cordwain/CInformation.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinListCtrl.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/SurfacePng.h"

namespace {

// Fixed arrays hold the texts, each with room for its closing zero: the ten characters of a date
// fit in szJoined.
struct tagMemberRow {
  WCHAR szName[12];
  WCHAR szRole[8];
  LONGLONG lFund;
  WCHAR szJoined[12];
};

class CMemberList : public CSkinListCtrl {
public:
  void PreSubclassWindow() override {
    CSkinListCtrl::PreSubclassWindow();
    const struct {
      const TCHAR* title;
      int width;
    } columns[] = {{u"成员", 130}, {u"职务", 80}, {u"贡献基金", 90}, {u"入社时间", 110}};
    // The count must match the entries in columns, and the index also selects the field in
    // ConstructString.
    for (int i = 0; i < 4; ++i) {
      InsertColumn(i, columns[i].title, LVCFMT_CENTER, columns[i].width);
      SetTextAlignment(i, 1);
    }
  }
  void ConstructString(void* data, WORD column, LPWSTR text, WORD size) override {
    const auto* row = static_cast<const tagMemberRow*>(data);
    CString cell;
    if (column == 0) cell = row->szName;
    else if (column == 1) cell = row->szRole;
    else if (column == 2) cell.Format(u"%lld", row->lFund);
    else cell = row->szJoined;
    // size includes the closing zero, so at most size - 1 characters are copied and the text
    // always ends properly.
    const int n = std::min<int>(cell.GetLength(), size - 1);
    std::memcpy(text, cell.GetString(), sizeof(WCHAR) * static_cast<std::size_t>(n));
    text[n] = 0;
  }
  void GetItemColor(LPDRAWITEMSTRUCT draw, COLORREF& text, COLORREF& back) override {
    const auto* row = reinterpret_cast<const tagMemberRow*>(draw->itemData);
    // Wrapping the array in a string compares the characters. A plain == would compare addresses.
    if (std::u16string(row->szRole) == u"社长") text = RGB(213, 94, 7);
    else if (std::u16string(row->szRole) == u"管理员") text = RGB(6, 125, 175);
    else text = RGB(4, 167, 0);
    // Only the text colour is chosen here. The background is left to the base class, which
    // receives both colours by reference.
    CSkinListCtrl::GetItemColor(draw, text, back);
  }
};

class CMemberDialog : public CSkinDialog {
public:
  CMemberDialog() : CSkinDialog(500) {}
  BOOL OnInitDialog() override {
    // The base runs first, then each control made from the template is bound to its member. The
    // list must be bound before rows go in, because binding creates its columns.
    CSkinDialog::OnInitDialog();
    list.SubclassDlgItem(1000, this);
    ok.SubclassWindow(::GetDlgItem(m_hWnd, IDOK));
    cancel.SubclassWindow(::GetDlgItem(m_hWnd, IDCANCEL));
    // The rows point straight into this dialog's array, so the list owns nothing. The cast only
    // satisfies the parameter type, since the overrides read the records without changing them.
    for (const tagMemberRow& row : rows) list.InsertDataItem(const_cast<tagMemberRow*>(&row));
    // Selects the second row so that the picture also shows how a selected row looks.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    return TRUE;
  }
  CMemberList list;
  CSkinButton ok;
  CSkinButton cancel;
  const tagMemberRow rows[5] = {
      {u"棋圣一号", u"社长", 52000, u"2009-03-14"},
      {u"黑白之间", u"管理员", 12800, u"2009-05-02"},
      {u"五子连珠", u"成员", 3600, u"2010-01-20"},
      {u"天元", u"成员", 900, u"2010-07-08"},
      {u"落子无悔", u"成员", 0, u"2011-02-11"},
  };
};

// Copies a top-level window's pixels into the picture at (x, y).
void CopyWindow(HWND window, Surface& picture, int x, int y) {
  // Pixels falling outside the picture are skipped, so a window reaching past its edge is cut off.
  // GetPixel gives no alpha, so each copied pixel is set fully opaque.
  CRect rect;
  ::GetWindowRect(window, &rect);
  HDC dc = ::GetDC(window);
  for (int row = 0; row < rect.Height(); ++row)
    for (int col = 0; col < rect.Width(); ++col)
      if (x + col < picture.Width() && y + row < picture.Height())
        picture.At(x + col, y + row) = PixelFromColor(::GetPixel(dc, col, row)) | 0xFF000000;
  ::ReleaseDC(window, dc);
}

// A box that, once painted, adds itself and its owner to the picture.
class CShotInformation : public CInformation {
public:
  CShotInformation(CWnd* owner, Surface* picture) : CInformation(owner), m_owner(owner), m_picture(picture) {}
  BOOL OnInitDialog() override {
    const BOOL result = CInformation::OnInitDialog();
    // The box isn't painted yet at this point, so the capture waits for a timer that fires inside
    // the box's own message loop.
    SetTimer(77, 50);
    return result;
  }
  void OnTimer(UINT_PTR id) override {
    // Any other timer belongs to the base class and must still reach it.
    if (id != 77) return CInformation::OnTimer(id);
    // Stopped before pumping, because the pump could deliver the timer again and start a second
    // capture inside this one.
    KillTimer(77);
    PumpPendingMessages();
    CRect owner, box;
    m_owner->GetWindowRect(&owner);
    GetWindowRect(&box);
    // The owner is drawn first and the box over it. The box keeps its offset: 60 pixels right of
    // the owner's left edge puts it at 20 + 60 = 80.
    CopyWindow(m_owner->m_hWnd, *m_picture, 20, 20);
    CopyWindow(m_hWnd, *m_picture, 20 + box.left - owner.left, 20 + box.top - owner.top);
    // Kept for the test, which checks this corner after the box window is gone.
    boxAt = CPoint(20 + box.left - owner.left, 20 + box.top - owner.top);
    // Ends the modal loop, and IDYES becomes the result that ShowMessageBox returns to the test.
    EndDialog(IDYES);
  }
  CPoint boxAt;

private:
  CWnd* m_owner;
  Surface* m_picture;
};

TEST(SkinScreenshot, DialogListButtonsAndMessageBox) {
  SetVirtualClock(true);
  // Drops answers left by earlier tests, which could otherwise close the box before it is
  // captured.
  ClearModalAnswers();
  // Must come before Create, which looks up dialog template 500 in this module.
  AfxSetResourceHandle(GetModuleHandleW(u"FrameloomTest"));
  CMemberDialog dialog;
  ASSERT_TRUE(dialog.Create(500, nullptr)) << Utf8FromUtf16(dialog.GetCreateError().GetString());
  dialog.ShowWindow(SW_SHOW);
  PumpPendingMessages();
  CRect frame;
  dialog.GetWindowRect(&frame);
  // Leaves a margin of 20 pixels on every side, matching the offset used when the windows are
  // copied.
  Surface picture(frame.Width() + 40, frame.Height() + 40, 0xFFE9ECEF);

  // The clock moves only while an answer's time passes: let it run.
  ModalAnswer wait;
  wait.waitOnly = true;
  // 1000 ms of virtual time is ample for the 50 ms timer. The entry has to be queued first,
  // because ShowMessageBox doesn't return until the box closes.
  wait.afterMs = 1000;
  PushModalAnswer(wait);
  CShotInformation box(&dialog, &picture);
  EXPECT_EQ(box.ShowMessageBox(u"确定要将“五子连珠”移出社团吗？", 0x24, 30), IDYES);
  ASSERT_TRUE(WriteSurfacePng(picture, "frameloom_skin.png"));
  std::printf("screenshot: frameloom_skin.png\n");

  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  // The caption band, the list's rows and the box all reached the picture.
  EXPECT_EQ(ColorFromPixel(picture.At(21, 20 + CSkinDialog::kCaptionHeight + 4)), skin->GetBackColor());
  // This is (10, 10) inside the dialog, in the caption, which must differ from the plain
  // background.
  EXPECT_NE(ColorFromPixel(picture.At(30, 30)), skin->GetBackColor());
  // The box's corner shows its border colour only if the box was copied after the dialog and at
  // the right offset.
  EXPECT_EQ(ColorFromPixel(picture.At(box.boxAt.x, box.boxAt.y)), skin->GetBorderColor());
  dialog.DestroyWindow();
  PumpPendingMessages();
}

}  // namespace
