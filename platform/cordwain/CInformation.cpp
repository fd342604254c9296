/*
 * Shows a modal box whose size, icon and buttons come from the style bits and the measured text.
 * ShowMessageBox stores its arguments in members, tells the observer and runs the dialog;
 * OnInitDialog then lays everything out, and OnDrawClientArea paints into the rectangles it left.
 * Buttons, Enter, Escape and the countdown finish through EndDialog, whose value becomes the
 * result. TimeoutResult supplies the answer when no button was chosen: at the end of the
 * countdown, on Escape and after a failed start.
 */
#include "platform/cordwain/CInformation.h"

#include <algorithm>

#include "platform/cordwain/CordwainDialogRun.h"
#include "platform/cordwain/CordwainResource.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/MessageBoxButtons.h"

namespace {

constexpr UINT_PTR kCountdownTimer = 1;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kTextWidthMax = 340;
constexpr TCHAR kDefaultCaption[] = u"系统提示";

// Held in a function so that it is built on first use, even from another file's static
// initialiser.
CInformation::BoxObserver& BoxObserverSlot() {
  static CInformation::BoxObserver observer;
  return observer;
}

struct IconLook {
  COLORREF fill;
  TCHAR glyph;
};

// A glyph of 0 means no icon; layout and painting both test for it.
IconLook IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return {RGB(204, 56, 56), u'×'};
    case MB_ICONQUESTION: return {RGB(46, 120, 200), u'?'};
    case MB_ICONEXCLAMATION: return {RGB(224, 150, 20), u'!'};
    case MB_ICONASTERISK: return {RGB(46, 120, 200), u'i'};
    default: return {0, 0};
  }
}

}  // namespace

CInformation::CInformation(CWnd* parent) : CSkinDialog(CordwainResource::IDD_INFORMATION, parent) {}

CInformation::~CInformation() = default;

int CInformation::TimeoutResult(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}

void CInformation::SetBoxObserver(BoxObserver observer) { BoxObserverSlot() = std::move(observer); }

int CInformation::ShowMessageBox(LPCTSTR text, UINT type, UINT seconds) {
  return ShowMessageBox(nullptr, text, type, seconds);
}

int CInformation::ShowMessageBox(LPCTSTR caption, LPCTSTR text, UINT type, UINT seconds) {
  m_strCaption = caption && *caption ? caption : kDefaultCaption;
  m_strText = text ? text : u"";
  m_uType = type;
  m_uSecondsLeft = seconds;
  if (BoxObserverSlot()) BoxObserverSlot()(m_strText, type, seconds);
  const INT_PTR result = CordwainDialogRun::DoModal(*this);
  // OnInitDialog appends to this list, so a second call on the same object must find it empty.
  m_buttons.clear();
  // A box that could not be shown is taken as dismissed.
  return result < 0 ? TimeoutResult(type) : static_cast<int>(result);
}

BOOL CInformation::OnInitDialog() {
  CordwainDialogRun::RestoreResourceModule();
  CSkinDialog::OnInitDialog();
  SetWindowText(m_strCaption);
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();

  // Measure the text, wrapped at the widest line we allow.
  CRect measure(0, 0, kTextWidthMax, 0);
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, skin->GetDefaultFont());
    dc.DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc.m_hDC, old);
  }
  const bool icon = IconOf(m_uType).glyph != 0;
  const auto choices = MessageBoxButtonsOf(m_uType);
  // Text and icon share one band as tall as the taller of them: a 20-pixel text beside the icon
  // gets a 32-pixel band and starts 6 pixels down.
  const int textHeight = std::max<int>(measure.Height(), icon ? kIconSize : 16);
  // Each button brings a gap and the last gap is taken off: two buttons need 2 * 86 - 10 = 162
  // pixels. With a text 100 wide and no icon the content counts as 120, so the row decides and the
  // box is 162 + 32 + 8 = 202 wide.
  const int rowWidth = static_cast<int>(choices.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  const int contentWidth = (icon ? kIconSize + kMargin : 0) + std::max<int>(measure.Width(), 120);
  const int width = std::max(contentWidth, rowWidth) + 2 * kMargin + 8;
  const int bodyTop = kCaptionHeight + kMargin + 4;
  const int buttonTop = bodyTop + textHeight + kMargin + 4;
  const int height = buttonTop + kButtonHeight + kMargin;

  // Centred over the parent's top window, or the screen.
  CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (CWnd* owner = GetWindow(GW_OWNER)) owner->GetWindowRect(&area);
  SetWindowPos(nullptr, std::max<int>(0, area.left + (area.Width() - width) / 2),
               std::max<int>(0, area.top + (area.Height() - height) / 2), width, height, SWP_NOZORDER);

  int left = kMargin + 4;
  if (icon) {
    m_rcIcon = CRect(left, bodyTop + (textHeight - kIconSize) / 2, left + kIconSize, 0);
    m_rcIcon.bottom = m_rcIcon.top + kIconSize;
    left += kIconSize + kMargin;
  }
  m_rcText = CRect(left, bodyTop + (textHeight - measure.Height()) / 2, left + measure.Width(), 0);
  m_rcText.bottom = m_rcText.top + measure.Height();

  int x = (width - rowWidth) / 2;
  // MB_DEFBUTTON2 is 0x100, so the shift gives index 1; a number past the last button falls back
  // to the last one. The subtraction needs at least one choice.
  const std::size_t defaultIndex = std::min<std::size_t>((m_uType & MB_DEFMASK) >> 8, choices.size() - 1);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    auto button = std::make_unique<CSkinButton>();
    button->Create(choices[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : 0),
                   CRect(x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight), this,
                   static_cast<UINT>(choices[i].id));
    x += kButtonWidth + kButtonGap;
    m_buttons.push_back(std::move(button));
  }
  SetDefID(static_cast<UINT>(choices[defaultIndex].id));
  if (m_uSecondsLeft) {
    SetTimer(kCountdownTimer, 1000);
    ShowCountdown();
  }
  m_buttons[defaultIndex]->SetFocus();
  // FALSE tells the dialog manager that the focus is already set, so it stays on the default
  // button.
  return FALSE;
}

void CInformation::ShowCountdown() {
  // The number goes on the button the time-out would take. Its label is rebuilt from the plain
  // text each second, so numbers do not pile up.
  const int target = TimeoutResult(m_uType);
  for (const auto& choice : MessageBoxButtonsOf(m_uType)) {
    if (choice.id != target) continue;
    CString label;
    label.Format(u"%s (%u)", choice.text, m_uSecondsLeft);
    if (CWnd* button = GetDlgItem(choice.id)) button->SetWindowText(label);
  }
}

void CInformation::OnTimer(UINT_PTR id) {
  if (id != kCountdownTimer) {
    CSkinDialog::OnTimer(id);
    return;
  }
  if (m_uSecondsLeft > 0) --m_uSecondsLeft;
  // A box given 3 seconds shows 3, 2 and 1 and closes on the third tick, so 0 is not shown.
  if (m_uSecondsLeft == 0) {
    KillTimer(kCountdownTimer);
    EndDialog(TimeoutResult(m_uType));
    return;
  }
  ShowCountdown();
}

LRESULT CInformation::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CSkinDialog::WindowProc(message, wParam, lParam);
  // lParam is the address of the sender's own row list, so the message must be sent, not posted,
  // from within this process.
  reinterpret_cast<ProbeRows*>(lParam)->push_back({u"text", std::u16string(m_strText.GetString())});
  return TRUE;
}

BOOL CInformation::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    const auto choices = MessageBoxButtonsOf(m_uType);
    // An id that is not one of this box's buttons, such as Escape's IDCANCEL in a Yes/No box, goes
    // on to the base class.
    if (std::any_of(choices.begin(), choices.end(), [id](const MessageBoxButton& c) { return c.id == id; })) {
      EndDialog(id);
      return TRUE;
    }
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

// The low word of GetDefID holds the button's id; the high word carries a flag that must not reach
// the result.
void CInformation::OnOK() { EndDialog(static_cast<int>(GetDefID() & 0xFFFF)); }

// Escape and the close button dismiss the box as its time-out would.
void CInformation::OnCancel() { EndDialog(TimeoutResult(m_uType)); }

void CInformation::OnDrawClientArea(CDC* pDC, int, int) {
  const IconLook look = IconOf(m_uType);
  if (look.glyph) {
    CBrush brush(look.fill);
    CPen pen(PS_SOLID, 1, look.fill);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->Ellipse(&m_rcIcon);
    // The old objects go back before the brush and pen leave scope, since GDI objects must not be
    // deleted while selected.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    LOGFONTW bold{};
    ::GetObjectW(CSkinResourceManager::GetInstance()->GetDefaultFont(), sizeof(LOGFONTW), &bold);
    bold.lfHeight = -20;
    bold.lfWeight = FW_BOLD;
    CFont font;
    font.CreateFontIndirect(&bold);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(255, 255, 255));
    CRect glyph = m_rcIcon;
    pDC->DrawText(&look.glyph, 1, &glyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(oldFont);
  }
  pDC->SetTextColor(CSkinResourceManager::GetInstance()->GetTextColor());
  CRect text = m_rcText;
  pDC->DrawText(m_strText, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

int ShowInformation(LPCTSTR text, UINT type, UINT seconds) { return CInformation(nullptr).ShowMessageBox(text, type, seconds); }

int ShowInformation(LPCTSTR caption, LPCTSTR text, UINT type, UINT seconds) {
  return CInformation(nullptr).ShowMessageBox(caption, text, type, seconds);
}
