// One dialog with every control kind, written as a PNG for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "platform/mfc/CDialog.h"
#include "platform/win32/Clock.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SurfacePng.h"

namespace {

// Creates a modeless dialog from template 110, lets OnInitDialog give its controls visible content
// and state, and saves the window as a PNG. OnDrawItem paints the owner-drawn button when the
// dialog asks for it. The test turns the virtual clock on before the dialog exists, pumps messages
// and updates the window before the capture, then reads two pixels back as a rough check of the
// theme colours.
constexpr UINT IDD_ALL = 110;

class CDlgAll : public CDialog {
protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CheckDlgButton(202, BST_CHECKED);
    CheckDlgButton(203, BST_INDETERMINATE);
    // Checks 204 and clears the rest of the group 204 to 205.
    CheckRadioButton(204, 205, 204);
    SetDlgItemInt(213, 15);
    for (const char16_t* text : {u"黑方 Black", u"白方 White", u"观众 Watcher", u"裁判 Referee"})
      SendDlgItemMessage(220, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(220, LB_SETCURSEL, 1, 0);
    for (const char16_t* text : {u"15 路棋盘", u"19 路棋盘"}) {
      SendDlgItemMessage(221, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      SendDlgItemMessage(222, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendDlgItemMessage(221, CB_SETCURSEL, 0, 0);
    SetDlgItemText(222, u"自由输入");
    // The low byte is the key, the high byte its modifiers.
    SendDlgItemMessage(223, HKM_SETHOTKEY, MAKEWORD('Z', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    for (const char16_t* text : {u"规则", u"时间", u"其他"}) {
      TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPTSTR>(text), 0, 0, 0};
      // Index 9 is above the tab count at each insertion, so it never points between existing
      // tabs.
      SendDlgItemMessage(224, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&item));
    }
    // With a maximum of 100 and a page of 20, the thumb can reach 100 - 20 + 1 = 81 at most.
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 100, 20, 30, 0};
    ::SetScrollInfo(GetDlgItem(225)->m_hWnd, SB_CTL, &info, TRUE);
    return TRUE;
  }
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override {
    if (id != 207) return CDialog::OnDrawItem(id, item);
    HBRUSH brush = CreateSolidBrush(RGB(60, 120, 60));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, RGB(255, 255, 255));
    RECT rc = item->rcItem;
    DrawTextW(item->hDC, u"Owner draw", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

TEST(ScreenshotTest, EveryControlKindInOneDialog) {
  SetVirtualClock(true);
  CDlgAll dialog;
  // The UTF-16 error text cannot go to a narrow stream, so only its length shows, as question
  // marks.
  ASSERT_TRUE(dialog.Create(IDD_ALL, nullptr)) << std::string(dialog.GetCreateError().GetLength(), '?');
  dialog.GetDlgItem(210)->SetFocus();
  PumpPendingMessages();
  dialog.UpdateWindow();
  const std::filesystem::path path = std::filesystem::current_path() / "controls_dialog.png";
  ASSERT_TRUE(WriteWindowPng(dialog.m_hWnd, path.string()));
  std::cout << "screenshot: " << path.string() << std::endl;
  // The face colour fills the dialog and the edits are white inside.
  HDC dc = GetDC(dialog.m_hWnd);
  EXPECT_EQ(GetPixel(dc, 2, 2), ControlTheme::kFace);
  RECT edit;
  dialog.GetDlgItem(213)->GetWindowRect(&edit);
  // GetWindowRect gives screen coordinates, while GetPixel on this DC needs client ones.
  dialog.ScreenToClient(&edit);
  EXPECT_EQ(GetPixel(dc, edit.right - 3, edit.top + 2), ControlTheme::kWindow);
  ReleaseDC(dialog.m_hWnd, dc);
  dialog.DestroyWindow();
  PumpPendingMessages();
  SetVirtualClock(false);
}

}  // namespace
