#pragma once
// The society window: the page bar with the society pages, and the one
// mission on the logon server's main command 4 that every page's request
// goes through. A page stores the request's data in its own or the window's
// members and calls a request starter, which builds the record at once; the
// link event sends the records waiting and the read event handles the
// replies. The custom society logos and the queue of those still to fetch
// are its CSocietyLogoCache.

#include "containers/CDArray.h"
#include "lobby/services/CMissionRequests.h"
#include "lobby/services/CSocietyBar.h"
#include "lobby/services/CSocietyBrowser.h"
#include "lobby/services/CSocietyChallenge.h"
#include "lobby/services/CSocietyExchange.h"
#include "lobby/services/CSocietyList.h"
#include "lobby/services/CSocietyLogoCache.h"
#include "lobby/services/CSocietyMine.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CCriticalSection.h"
#include "protocol/SocietyRecords.h"

struct tagGlobalUserData;

constexpr UINT IDD_SOCIETY = 184;
constexpr UINT IDC_SOCIETY_CLOSE = 1210;
constexpr UINT IDC_SOCIETY_BAR = 100;
constexpr UINT IDB_SOCIETY_CLOSE = 393;

class CDlgSociety : public CSkinDialog, public CMissionItem {
public:
  static constexpr int WINDOW_WIDTH = 1086;
  static constexpr int WINDOW_HEIGHT = 726;
  static constexpr int BAR_WIDTH = 150;
  static constexpr int BAR_HEIGHT = 650;
  static constexpr UINT MESSAGE_SECONDS = 30;
  static constexpr INT64 CREATE_SOCIETY_SILVER = 300;

  CDlgSociety();
  ~CDlgSociety() override;

  // Request starters: each sets the pending code and starts the mission.
  bool QueryMySociety() { return StartRequest(SUB_GP_SOCIETY_MINE); }
  bool QuerySocietyInfo() { return StartRequest(SUB_GP_SOCIETY_INFO); }
  // Also empties the list page's society list first.
  bool QuerySocietyList();
  bool QueryCustomLogos() { return StartRequest(SUB_GP_SOCIETY_LOGO); }
  bool QueryMemberList() { return StartRequest(SUB_GP_SOCIETY_MEMBERS); }
  bool QueryApplyList() { return StartRequest(SUB_GP_SOCIETY_APPLICANTS); }
  bool CreateSociety() { return StartRequest(SUB_GP_SOCIETY_CREATE); }
  bool RenameSociety() { return StartRequest(SUB_GP_SOCIETY_RENAME); }
  bool ModifyNotice() { return StartRequest(SUB_GP_SOCIETY_NOTICE); }
  bool TransferChief() { return StartRequest(SUB_GP_SOCIETY_TRANSFER_CHIEF); }
  bool SetManager() { return StartRequest(SUB_GP_SOCIETY_SET_MANAGER); }
  bool SetMember() { return StartRequest(SUB_GP_SOCIETY_SET_MEMBER); }
  bool ExpelMember() { return StartRequest(SUB_GP_SOCIETY_EXPEL); }
  bool ApplyJoin() { return StartRequest(SUB_GP_SOCIETY_APPLY); }
  bool ApproveApply() { return StartRequest(SUB_GP_SOCIETY_APPROVE); }
  bool RejectApply() { return StartRequest(SUB_GP_SOCIETY_REJECT); }
  bool DonateSilver() { return StartRequest(SUB_GP_SOCIETY_DONATE); }
  bool QuitSociety() { return StartRequest(SUB_GP_SOCIETY_QUIT); }
  bool ResignManager() { return StartRequest(SUB_GP_SOCIETY_RESIGN); }
  bool GrantFund() { return StartRequest(SUB_GP_SOCIETY_GRANT); }
  bool InviteMerge() { return StartRequest(SUB_GP_SOCIETY_INVITE_MERGE); }
  bool AcceptMerge() { return StartRequest(SUB_GP_SOCIETY_ACCEPT_MERGE); }
  bool SetMatchPlayer() { return StartRequest(SUB_GP_SOCIETY_MATCH_PLAYER); }
  bool QueryInstitutes() { return StartRequest(SUB_GP_SOCIETY_INSTITUTES); }
  bool QueryInstituteInfo() { return StartRequest(SUB_GP_SOCIETY_INSTITUTE_INFO); }
  bool ApplyInstitute() { return StartRequest(SUB_GP_SOCIETY_APPLY_INSTITUTE); }
  bool QuitInstitute() { return StartRequest(SUB_GP_SOCIETY_QUIT_INSTITUTE); }
  bool QueryExchangeList() { return StartRequest(SUB_GP_SOCIETY_EXCHANGES); }
  bool QueryExchangeInfo() { return StartRequest(SUB_GP_SOCIETY_EXCHANGE_INFO); }
  bool InviteExchange() { return StartRequest(SUB_GP_SOCIETY_INVITE_EXCHANGE); }
  bool AnswerExchangeSettings() { return StartRequest(SUB_GP_SOCIETY_ANSWER_EXCHANGE); }
  bool AcceptExchange() { return StartRequest(SUB_GP_SOCIETY_ACCEPT_EXCHANGE); }
  bool RejectExchange() { return StartRequest(SUB_GP_SOCIETY_REJECT_EXCHANGE); }
  // The list page's invitation: the exchange page shows a new invitation
  // from the own society to that one.
  void PrepareExchangeInvitation(DWORD dwInvitedSocietyID);
  // The main window's exchange message: the exchange page and its list.
  void ShowExchangePage();
  // The main window's challenge message: the challenge page and the map.
  void ShowChallengePage();
  // The starter of the requests that pages start by their code.
  bool StartRequest(WORD wRequestCode);

  // Takes the own user and society from the global user information and
  // forgets the society asked about.
  void ResetRequestBlock();
  // The same, and the list page shows the buttons of that society state.
  // The main window calls it at each logon.
  void TakeOwnSociety();

  CSocietyLogoCache& GetLogoCache() { return m_LogoCache; }
  // Runs the logo editor for the own society (the my-society page's button);
  // a confirmed picture is sent as request 531.
  void EditCustomLogo();

  CSocietyBar& GetSocietyBar() { return m_SocietyBar; }
  CSocietyList& GetSocietyList() { return m_SocietyList; }
  CSocietyMine& GetSocietyMine() { return m_SocietyMine; }
  CSocietyBrowser& GetSocietyBrowser() { return m_SocietyBrowser; }
  CSocietyExchange& GetSocietyExchange() { return m_SocietyExchange; }
  CSocietyChallenge& GetSocietyChallenge() { return m_SocietyChallenge; }
  CMissionManager& GetMissionManager() { return m_MissionManager; }

  // Shows a box over the window ("info" 0x40, "error" 0x10).
  virtual int ShowSocietyMessage(LPCTSTR text, UINT type, UINT seconds);

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  BOOL PreTranslateMessage(MSG* msg) override;

  // The pending request and the request block.
  WORD m_wRequestCode = 0;
  DWORD m_dwUserID = 0;
  DWORD m_dwSocietyID = 0;
  BYTE m_cbSocietyRole = 0;
  WCHAR m_szSocietyName[SOCIETY_NAME_LENGTH] = {};
  DWORD m_dwQuerySocietyID = 0;
  WCHAR m_szQuerySocietyName[SOCIETY_NAME_LENGTH] = {};
  // The change of the own silver posted to the main window.
  INT64 m_lSilverDelta = 0;
  // The picture to upload.
  BYTE m_cbLogoData[CUSTOM_LOGO_BYTES] = {};
  DWORD m_dwInstituteID = 0;
  // The society whose logo is being uploaded (only its id is used).
  tagSocietyInfo m_LogoSocietyInfo = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  // The record(s) of a request code, built when the request starts.
  void CaptureRequest(WORD wRequestCode);
  void CapturePair(WORD wSubCmdID, DWORD dwFirst, DWORD dwSecond);
  void CaptureTriple(WORD wSubCmdID, DWORD dwFirst, DWORD dwSecond, DWORD dwThird);

  // Read event, by reply.
  bool OnSocketMine(const BYTE* data, WORD size);
  bool OnSocketInfo(const BYTE* data, WORD size);
  bool OnSocketList(const BYTE* data, WORD size);
  bool OnSocketListEnd();
  bool OnSocketLogo(const BYTE* data, WORD size);
  bool OnSocketLogoMissing(const BYTE* data, WORD size);
  bool OnSocketMembers(const BYTE* data, WORD size);
  bool OnSocketMembersEnd();
  bool OnSocketApplicants(const BYTE* data, WORD size);
  bool OnSocketFunds(const BYTE* data, WORD size);
  bool OnSocketCreated(const BYTE* data, WORD size);
  bool OnSocketDismissed();
  bool OnSocketQueryAgain(const BYTE* data, WORD size, LPCTSTR text);
  bool OnSocketLogoUploaded(const BYTE* data, WORD size);
  bool OnSocketDonated(const BYTE* data, WORD size);
  bool OnSocketQuit();
  bool OnSocketMerged(const BYTE* data, WORD size);
  bool OnSocketSuccess(WORD size);
  bool OnSocketFailure(const BYTE* data, WORD size);
  bool OnSocketInstitutes(const BYTE* data, WORD size);
  bool OnSocketInstituteInfo(const BYTE* data, WORD size);
  bool OnSocketExchanges(const BYTE* data, WORD size);
  bool OnSocketExchangeInfo(const BYTE* data, WORD size);

  void ConcludeMission() { m_MissionManager.ConcludeMissionItem(this, false); }
  // Shows a society's custom logo on the list page (and on the own page
  // when it is the own society's).
  void ShowLogoOnPages(DWORD dwSocietyID, DWORD dwLogoID, const DWORD* pixels);
  // False when the society was not queued; the last one fetched ends the
  // mission.
  bool DequeueLogo(DWORD dwSocietyID);
  void PostSilverDelta(INT64 lDelta);
  static tagGlobalUserData* GlobalUserData();
  // Writes the own society into the global user information; a change is
  // announced to the windows that show it (platform event 3).
  static void SetGlobalSociety(DWORD dwSocietyID, const CString& societyName, BYTE cbSocietyRole);
  static void ClearGlobalSociety();

  CMissionManager m_MissionManager;
  CMissionRequests m_Requests;
  CSkinButton m_btClose;
  CSocietyBar m_SocietyBar;
  CSocietyList m_SocietyList;
  CSocietyMine m_SocietyMine;
  CSocietyChallenge m_SocietyChallenge;
  CSocietyExchange m_SocietyExchange;
  CSocietyBrowser m_SocietyBrowser;
  CCriticalSection m_SocietyLock;
  CSocietyLogoCache m_LogoCache{m_SocietyLock};
  // Reply 500 has named a society before in this run.
  bool m_bMineShown = false;
  // A list's end came: the next rows begin it afresh (requests can overlap).
  bool m_bSocietyListEnded = false;
  bool m_bMemberListEnded = false;
};
