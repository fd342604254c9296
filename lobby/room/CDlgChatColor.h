#pragma once
// Chooses any chat colour by its red, green and blue parts (0 to 255 each)
// with a sample of the colour beside them.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

constexpr UINT IDD_CHAT_COLOR = 441;
constexpr UINT IDC_CHAT_COLOR_RED = 1832;
constexpr UINT IDC_CHAT_COLOR_GREEN = 1834;
constexpr UINT IDC_CHAT_COLOR_BLUE = 1836;

class CDlgChatColor : public CSkinDialog {
public:
  explicit CDlgChatColor(COLORREF color, CWnd* parent = nullptr);
  ~CDlgChatColor() override;

  COLORREF GetColor() const { return m_crColor; }

  BOOL OnInitDialog() override;

protected:
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  // The typed parts, each cut to 255; false while one is empty.
  bool ReadColor(COLORREF& color) const;

  CSkinButton m_btOK;
  CSkinButton m_btCancel;
  COLORREF m_crColor;
};
