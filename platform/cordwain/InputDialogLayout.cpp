/*
 * Lays out a fixed 320 x 168 input dialog and paints its two lines of text. Build places the
 * window and creates the controls, so the dialog's own window must exist by then. DrawTexts
 * belongs to painting and uses the same constants, which keeps the prompt and hint lined up with
 * the edit.
 */
#include "platform/cordwain/InputDialogLayout.h"

#include "platform/frameloom/CSkinResourceManager.h"

namespace InputDialogLayout {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 168;
constexpr int kMargin = 20;
constexpr int kPromptTop = CSkinDialog::kCaptionHeight + 14;
constexpr int kEditTop = kPromptTop + 24;
constexpr int kEditHeight = 24;
constexpr int kHintTop = kEditTop + kEditHeight + 6;
// 168 - 16 - 26 = 126: the 26 is the button height that Build repeats, the 16 the gap left below.
constexpr int kButtonTop = kHeight - 16 - 26;
constexpr int kButtonWidth = 76;

}  // namespace

// An owner from x 100 to 900 and a width of 320 give left = 100 + (800 - 320) / 2 = 340.
void CentreOnOwner(CSkinDialog& dialog, int width, int height) {
  CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (CWnd* owner = dialog.GetWindow(GW_OWNER)) owner->GetWindowRect(&area);
  dialog.SetWindowPos(nullptr, area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2, width,
                      height, SWP_NOZORDER);
}

void Build(CSkinDialog& dialog, CEdit& edit, int editId, DWORD editStyle, std::unique_ptr<CSkinButton>& ok,
           std::unique_ptr<CSkinButton>& cancel, bool withCancel) {
  CentreOnOwner(dialog, kWidth, kHeight);
  edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | editStyle,
              CRect(kMargin, kEditTop, kWidth - kMargin, kEditTop + kEditHeight), &dialog, static_cast<UINT>(editId));
  edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResourceManager::GetInstance()->GetDefaultFont()), FALSE);
  const int right = kWidth - kMargin;
  ok = std::make_unique<CSkinButton>();
  // With right = 300, OK spans 138 to 214 and Cancel 224 to 300; without Cancel, OK moves into the
  // 224 to 300 place.
  const int okLeft = withCancel ? right - 2 * kButtonWidth - 10 : right - kButtonWidth;
  ok->Create(u"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(okLeft, kButtonTop, okLeft + kButtonWidth, kButtonTop + 26),
             &dialog, IDOK);
  if (withCancel) {
    cancel = std::make_unique<CSkinButton>();
    cancel->Create(u"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                   CRect(right - kButtonWidth, kButtonTop, right, kButtonTop + 26), &dialog, IDCANCEL);
  }
  dialog.SetDefID(IDOK);
  edit.SetFocus();
}

// Font and background mode are the caller's, and the text colour stays changed afterwards.
void DrawTexts(CDC* dc, const CString& prompt, const CString& hint) {
  CRect line(kMargin, kPromptTop, kWidth - kMargin, kPromptTop + 20);
  dc->SetTextColor(CSkinResourceManager::GetInstance()->GetTextColor());
  dc->DrawText(prompt, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (hint.IsEmpty()) return;
  CRect below(kMargin, kHintTop, kWidth - kMargin, kHintTop + 18);
  dc->SetTextColor(RGB(196, 40, 40));
  dc->DrawText(hint, &below, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

}  // namespace InputDialogLayout
