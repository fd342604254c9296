#pragma once
// The trumpet editor of a room: the text of a small or big trumpet and its
// colour. Made at the first use of the room's trumpet button, hidden after
// each send or close; the send goes through the room.

#include <memory>

#include "lobby/room/CExpressionPicker.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"

class CRoomTrumpets;

constexpr UINT IDD_TRUMPET_EDIT = 32940;
constexpr UINT IDC_TRUMPET_DESCRIBE = 32941;
constexpr UINT IDC_TRUMPET_EXPRESSION = 32942;
constexpr UINT IDC_TRUMPET_COLOR = 32943;
constexpr UINT IDC_TRUMPET_TEXT = 32944;
constexpr UINT IDC_TRUMPET_SMALL = 32945;
constexpr UINT IDC_TRUMPET_BIG = 32946;

class CDlgTrumpetEdit : public CSkinDialog, public IExpressionSink {
public:
  CDlgTrumpetEdit();
  ~CDlgTrumpetEdit() override;

  // The editor opens over room and sends through trumpets.
  void SetRoom(CWnd* room, CRoomTrumpets* trumpets) {
    m_pRoomWindow = room;
    m_pTrumpets = trumpets;
  }
  // Centres the editor over its parent and shows it with the small trumpet
  // chosen and the text emptied; the colour stays.
  void PrepareShow();

  COLORREF GetTrumpetColor() const { return m_crTrumpetColor; }
  // The text last read from the edit.
  const CString& GetTrumpetText() const { return m_strTrumpetText; }

  BOOL OnInitDialog() override;
  // A picked expression: "/" and its shortcut at the end of the text.
  void OnExpressionSelect(const CExpression* expression, WORD notRead) override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;
  void OnOK() override;
  void OnCancel() override;

private:
  void OnSmallTrumpet();
  void OnBigTrumpet();
  void OnColorButton();
  void SetDescribe(int maxLength, bool big);

  CWnd* m_pRoomWindow = nullptr;
  CRoomTrumpets* m_pTrumpets = nullptr;
  COLORREF m_crTrumpetColor = 0;
  CString m_strTrumpetText;
  CString m_strDescribe;

  CEdit m_TrumpetEdit;
  CStatic m_DescribeText;
  CButton m_btSmall;
  CButton m_btBig;
  CSkinButton m_btExpression;
  CSkinButton m_btColor;
  CSkinButton m_btOK;
  CSkinButton m_btClose;
  CExpressionPicker m_ExpressionPicker;
};
