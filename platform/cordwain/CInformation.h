#pragma once
// The message box: a skinned modal box with an icon by the style's MB_ICON
// bits, the text, and the buttons of the style's MB_TYPEMASK. The result is
// the button pressed (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7 ...). A box given
// seconds counts them down on the button it will choose and then closes
// itself as if dismissed: Cancel where there is one, No for Yes/No, else OK;
// it never answers Yes by itself.

#include <functional>
#include <memory>
#include <vector>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

class CInformation : public CSkinDialog {
public:
  explicit CInformation(CWnd* parent = nullptr);
  ~CInformation() override;

  int ShowMessageBox(LPCTSTR text, UINT type = MB_OK, UINT seconds = 0);
  int ShowMessageBox(LPCTSTR caption, LPCTSTR text, UINT type, UINT seconds);

  // The button a box of this style takes when it closes by itself.
  static int TimeoutResult(UINT type);

  // The test seam: told of every box as it opens (text, type, seconds).
  using BoxObserver = std::function<void(const CString& text, UINT type, UINT seconds)>;
  static void SetBoxObserver(BoxObserver observer);

  BOOL OnInitDialog() override;

protected:
  // Tells the test probe the text the box draws.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnCancel() override;
  void OnOK() override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  void ShowCountdown();

  CString m_strCaption;
  CString m_strText;
  UINT m_uType = MB_OK;
  UINT m_uSecondsLeft = 0;
  CRect m_rcIcon;
  CRect m_rcText;
  std::vector<std::unique_ptr<CSkinButton>> m_buttons;
};

// A box without a parent window.
int ShowInformation(LPCTSTR text, UINT type, UINT seconds);
int ShowInformation(LPCTSTR caption, LPCTSTR text, UINT type, UINT seconds);
