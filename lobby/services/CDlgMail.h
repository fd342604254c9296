#pragma once
// The mailbox: the mail list of the logon server (main 7, through a
// mission of its own), one mail read, a mail composed or answered, and the
// deletes. One window with three views: list, read and compose.

#include "lobby/services/CMailListCtrl.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/frameloom/CSkinRichEdit.h"
#include "platform/mfc/CStatic.h"
#include "protocol/MailRecords.h"

constexpr UINT IDD_DLG_MAIL = 1260;
constexpr UINT IDC_MAIL_CLOSE = 1212;
constexpr UINT IDC_MAIL_FETCH = 1261;
constexpr UINT IDC_MAIL_WRITE = 1262;
constexpr UINT IDC_MAIL_DELETE_ALL = 1263;
constexpr UINT IDC_MAIL_ANSWER = 1264;
constexpr UINT IDC_MAIL_SEND = 1265;
constexpr UINT IDC_MAIL_DELETE = 1266;
constexpr UINT IDC_MAIL_BACK = 1267;
constexpr UINT IDC_MAIL_LIST = 1270;
constexpr UINT IDC_MAIL_SENDER = 1271;
constexpr UINT IDC_MAIL_RECEIVER = 1272;
constexpr UINT IDC_MAIL_SUBJECT = 1273;
constexpr UINT IDC_MAIL_BODY = 1274;
constexpr UINT IDC_MAIL_SUBJECT_LABEL = 1275;
constexpr UINT IDC_MAIL_SENDER_LABEL = 1276;
constexpr UINT IDC_MAIL_RECEIVER_LABEL = 1277;

// Posted to the main window once when the list holds an unread mail.
constexpr UINT WM_NEW_MAIL_NOTIFY = 0x644;

class CDlgMail : public CSkinDialog, public CMissionItem {
public:
  CDlgMail();
  ~CDlgMail() override;

  // The list view emptied: no mail selected, no names kept.
  void ResetMailView();
  // The list view, and the list asked anew.
  void QueryMailList();
  // When the window exists: reset, then ask for the list.
  void RefreshMailBox();

  WORD GetPendingRequest() const { return m_wRequestCode; }
  DWORD GetSelectedMailID() const { return m_dwSelectedMailID; }
  // Whether the unread-mail notice was posted for the account now logged on.
  bool IsUnreadNoticed() const { return m_dwUnreadNoticedUserID != 0 && m_dwUnreadNoticedUserID == m_dwOwnUserID; }
  CMailListCtrl& GetMailListCtrl() { return m_MailListCtrl; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override {}

  // The outside message box over the window; the button pressed.
  virtual int ShowMailMessage(LPCTSTR text, UINT type, UINT seconds);

  void OnOpenMail(int row);
  void OnWriteMail();
  void OnAnswerMail();
  void OnSendMail();
  void OnDeleteMail();
  void OnDeleteAllMail();

private:
  void ActivateRequest(WORD requestCode);
  void ConcludeMission();
  void TakeOwnUser();
  void ShowListView();
  void ShowMailFields(bool shown);
  void ClearEdits();
  void ShowButtons(std::initializer_list<UINT> shown, std::initializer_list<UINT> hidden);
  void EnableButton(UINT id, bool enabled);
  // A send that did not go through leaves the mail as typed, to be sent
  // again.
  void ReopenRefusedSend();
  void OpenCompose(const CString& receiver, const CString& subject);
  void RectifyControl(int cx);
  bool OnMailList(const BYTE* data, WORD size);
  bool OnMailRead(const BYTE* data, WORD size);
  bool OnMailDeleted(const BYTE* data, WORD size);
  bool OnMailFailure(const BYTE* data, WORD size);
  void AfterDelete(LPCTSTR text);

  CMissionManager m_MissionManager;
  WORD m_wRequestCode = 0;
  WCHAR m_szSender[MAIL_NAME_LENGTH] = {};
  WCHAR m_szReceiver[MAIL_NAME_LENGTH] = {};
  WCHAR m_szOwnNickName[MAIL_NAME_LENGTH] = {};
  WCHAR m_szSubject[MAIL_SUBJECT_LENGTH] = {};
  WCHAR m_szBody[MAIL_BODY_LENGTH] = {};
  DWORD m_dwOwnUserID = 0;
  DWORD m_dwSelectedMailID = 0;
  // The account whose unread mail was last noticed: once for each logon of
  // another account.
  DWORD m_dwUnreadNoticedUserID = 0;

  CSkinButton m_btClose;
  CSkinButton m_btFetch;
  CSkinButton m_btWrite;
  CSkinButton m_btDeleteAll;
  CSkinButton m_btAnswer;
  CSkinButton m_btSend;
  CSkinButton m_btDelete;
  CSkinButton m_btBack;
  CSkinEdit m_SubjectEdit;
  CSkinEdit m_SenderEdit;
  CSkinEdit m_ReceiverEdit;
  CSkinRichEdit m_BodyEdit;
  CStatic m_SubjectLabel;
  CStatic m_SenderLabel;
  CStatic m_ReceiverLabel;
  CMailListCtrl m_MailListCtrl;
};
