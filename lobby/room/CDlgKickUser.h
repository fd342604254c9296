#pragma once
// Asks for the message that players removed from the room receive.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

constexpr UINT IDD_KICK_USER = 439;
constexpr UINT IDC_KICK_MESSAGE = 1192;

class CDlgKickUser : public CSkinDialog {
public:
  explicit CDlgKickUser(CWnd* parent = nullptr);
  ~CDlgKickUser() override;

  BOOL OnInitDialog() override;

  CString m_strMessage = u"抱歉，您被管理员请出房间，若有任何疑问，请联系管理员！";

protected:
  void OnOK() override;

private:
  CSkinButton m_btOK;
  CSkinButton m_btCancel;
};
