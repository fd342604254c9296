#pragma once
// Asks for a table's entry password (at most 32 characters) under a prompt.

#include "image/CPngImage.h"
#include "lobby/room/IRoomSeatingHost.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"

constexpr UINT IDD_TABLE_PASSWORD = 397;
constexpr UINT IDC_TABLE_PASSWORD_PROMPT = 1201;
constexpr UINT IDC_TABLE_PASSWORD_EDIT = 1059;
constexpr WORD TABLE_PROMPT_LENGTH = 256;

class CDlgTablePassword : public CSkinDialog {
public:
  explicit CDlgTablePassword(CWnd* parent = nullptr);
  ~CDlgTablePassword() override;

  // At most 255 characters; shown at once when the window exists.
  void SetPrompt(LPCWSTR prompt);
  // Pre-fills the edit.
  void SetPassword(LPCWSTR password);
  LPCWSTR GetPassword() const { return m_szPassword; }
  // Whether a password was typed.
  BYTE IsPasswordTyped() const { return m_cbTyped; }

  BOOL OnInitDialog() override;

protected:
  void OnOK() override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  CSkinButton m_btOK;
  CSkinButton m_btCancel;
  CStatic m_stPrompt;
  CEdit m_edPassword;
  WCHAR m_szPrompt[TABLE_PROMPT_LENGTH] = {};
  WCHAR m_szPassword[TABLE_PASSWORD_LENGTH] = {};
  BYTE m_cbTyped = 0;
  CPngImage m_ImagePassword;
};
