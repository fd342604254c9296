/*
 * Runs the society window, whose pages share one mission manager and one queue of requests. A page
 * stores its input in its own fields and calls StartRequest; CaptureRequest copies those fields
 * into a finished record, and OnMissionConnected sends what is waiting. The ids of the user and
 * the own society are kept as copies of the logon data, so they have to be refreshed when that
 * data changes. SetGlobalSociety writes the other way, into the logon data, and announces a change
 * to the rest of the program.
 */
#include "lobby/services/CDlgSociety.h"

#include <algorithm>
#include <cstring>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/CDlgCustomLogo.h"
#include "lobby/services/IServiceHost.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "protocol/GameListRecords.h"

// The pages reach back into this window for requests and shared data, so they get their pointer
// before any of them is created.
CDlgSociety::CDlgSociety() : CSkinDialog(IDD_SOCIETY) {
  m_SocietyList.SetDlgSociety(this);
  m_SocietyMine.SetDlgSociety(this);
  m_SocietyChallenge.SetDlgSociety(this);
  m_SocietyExchange.SetDlgSociety(this);
  m_MissionManager.InsertMissionItem(this);
}

CDlgSociety::~CDlgSociety() = default;

// May answer null, so each caller tests it before use.
tagGlobalUserData* CDlgSociety::GlobalUserData() {
  return ServiceMission::OwnUser();
}

void CDlgSociety::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_SOCIETY_CLOSE, m_btClose);
}

BOOL CDlgSociety::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ShowCloseButton(false);
  SetWindowPos(nullptr, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(TEXT("社团组织"));
  CRect client;
  GetClientRect(&client);

  m_btClose.SetButtonImage(IDB_SOCIETY_CLOSE, AfxGetResourceHandle(), true);
  const CSize closeSize = m_btClose.GetCellSize();
  m_btClose.SetWindowPos(nullptr, client.Width() - 15 - closeSize.cx, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

  // The skin has a one-pixel border around the client area.
  const int left = 1, top = kCaptionHeight;
  m_SocietyBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(left, top, left + BAR_WIDTH, top + BAR_HEIGHT),
                      this, IDC_SOCIETY_BAR);
  // The pages fill the space right of the bar, less the one-pixel border on the right.
  m_SocietyBar.SetItemRect(CRect(left + BAR_WIDTH, top, client.Width() - 1, top + BAR_HEIGHT));

  // The four data pages get the link before they enter the bar. The browser page shows a web page
  // and needs none.
  m_SocietyList.SetMissionManager(&m_MissionManager);
  m_SocietyMine.SetMissionManager(&m_MissionManager);
  m_SocietyChallenge.SetMissionManager(&m_MissionManager);
  m_SocietyExchange.SetMissionManager(&m_MissionManager);
  m_SocietyBrowser.SetIconIndex(4);
  m_SocietyBrowser.SetBrowserInfo(TEXT("玩法介绍"), TEXT("/introduction/society"));
  m_SocietyBar.InsertItem(&m_SocietyList);
  m_SocietyBar.InsertItem(&m_SocietyMine);
  m_SocietyBar.InsertItem(&m_SocietyChallenge);
  m_SocietyBar.InsertItem(&m_SocietyExchange);
  m_SocietyBar.InsertItem(&m_SocietyBrowser);
  // The list page's buttons follow the society the logon brought.
  ResetRequestBlock();
  m_SocietyBar.SelectItem(&m_SocietyList);
  return TRUE;
}

BOOL CDlgSociety::PreTranslateMessage(MSG* msg) {
  if (DeliverDialogKeys(msg, true)) return TRUE;
  return CSkinDialog::PreTranslateMessage(msg);
}

BOOL CDlgSociety::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SOCIETY_CLOSE && HIWORD(wParam) == BN_CLICKED) {
    // Hiding keeps the pages and their loaded lists for the next time.
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

int CDlgSociety::ShowSocietyMessage(LPCTSTR text, UINT type, UINT seconds) {
  return ServiceMission::ShowBox(this, text, type, seconds);
}

// Captures the record first and activates the link afterwards, so that OnMissionConnected finds
// something to send. Later edits on a page do not change a request already captured. The answer is
// true even if the link could not be activated.
bool CDlgSociety::StartRequest(WORD wRequestCode) {
  m_wRequestCode = wRequestCode;
  // The record is built now, from the data of this moment.
  m_Requests.Begin(wRequestCode);
  if (wRequestCode >= SUB_GP_SOCIETY_MINE && wRequestCode <= SUB_GP_SOCIETY_REJECT_EXCHANGE) {
    CaptureRequest(wRequestCode);
  }
  // Without a link nothing would send the captured records, so they are dropped rather than left
  // for a later request.
  if (!ServiceMission::Activate(m_MissionManager, this)) m_Requests.Clear();
  return true;
}

bool CDlgSociety::QuerySocietyList() {
  {
    // The rows and the end flag change together under the lock. The inner block releases it before
    // the request starts.
    CDataLocker locker(m_SocietyLock);
    m_SocietyList.GetSocietyListCtrl().DeleteAllDataItems();
    m_bSocietyListEnded = false;
  }
  return StartRequest(SUB_GP_SOCIETY_LIST);
}

// Clears the society being asked about and the logo target, then copies the own ids, role and name
// from the logon data. Without a logged-on user the old copies stay.
void CDlgSociety::ResetRequestBlock() {
  m_dwQuerySocietyID = 0;
  m_szQuerySocietyName[0] = 0;
  m_LogoSocietyInfo = {};
  if (const tagGlobalUserData* user = GlobalUserData()) {
    m_dwUserID = user->dwUserID;
    m_dwSocietyID = user->dwSocietyID;
    m_cbSocietyRole = user->cbSocietyRole;
    CopyFixedText(m_szSocietyName, SOCIETY_NAME_LENGTH, FixedText(user->szSocietyName, SOCIETY_NAME_LENGTH));
  }
}

void CDlgSociety::TakeOwnSociety() {
  // Must come first: the list page's buttons follow the copies refreshed here.
  ResetRequestBlock();
  m_SocietyList.UpdateItemView();
}

void CDlgSociety::SetGlobalSociety(DWORD dwSocietyID, const CString& societyName, BYTE cbSocietyRole) {
  tagGlobalUserData* user = GlobalUserData();
  if (!user) return;
  WCHAR name[SOCIETY_NAME_LENGTH];
  // The memcpy below copies the whole buffer, so both arrays must have the same size.
  static_assert(sizeof name == sizeof user->szSocietyName);
  CopyFixedText(name, SOCIETY_NAME_LENGTH, societyName);
  // Compared before the data is overwritten, and with the new name already in its fixed-size form,
  // so both sides have passed through the same conversion.
  const bool changed = user->dwSocietyID != dwSocietyID || user->cbSocietyRole != cbSocietyRole ||
                       FixedText(user->szSocietyName, SOCIETY_NAME_LENGTH) != FixedText(name, SOCIETY_NAME_LENGTH);
  user->dwSocietyID = dwSocietyID;
  std::memcpy(user->szSocietyName, name, sizeof name);
  user->cbSocietyRole = cbSocietyRole;
  // A reply that repeats the known society causes no event and no repainting.
  if (!changed) return;
  // Posted: the panel and the rooms repaint after this reply is handled.
  if (CPlatformEvent* events = CPlatformEvent::GetInstance()) events->PostPlatformEvent(PLATFORM_EVENT_USER_INFO, 0);
}

// Id 0, an empty name and role 0 stand for belonging to no society.
void CDlgSociety::ClearGlobalSociety() { SetGlobalSociety(0, CString(), 0); }

// The link event.

bool CDlgSociety::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // Waiting records survive a failed connection as long as the mission can be activated again.
    // Only when that fails are they dropped and the user told.
    if (!m_MissionManager.AvtiveMissionItem(this, true)) {
      m_Requests.Clear();
      ShowSocietyMessage(TEXT("连接服务器超时，社团查询失败，请稍后再次重试！"), MB_ICONERROR, MESSAGE_SECONDS);
    }
    return true;
  }
  m_Requests.SendWaiting(m_MissionManager, MDM_GP_SOCIETY);
  return true;
}

bool CDlgSociety::OnMissionClosed(BYTE cbShutReason) {
  if (cbShutReason == MISSION_CLOSED_CONCLUDE) return true;
  // Comes before the link is activated again, because OnMissionConnected sends only what is
  // waiting. A close after a concluded mission has returned above and puts nothing back.
  m_Requests.Requeue();
  if (!m_MissionManager.AvtiveMissionItem(this, true)) {
    m_Requests.Clear();
    ServiceMission::ShowLinkBroken(*this, &CDlgSociety::ShowSocietyMessage);
  }
  return true;
}

void CDlgSociety::CapturePair(WORD wSubCmdID, DWORD dwFirst, DWORD dwSecond) {
  // Both ids are plain numbers, so the compiler cannot notice a swap. The order belongs to the sub
  // command, as it does for triples: expelling sends society, user, member, while approving sends
  // user, society, applicant.
  const tagSocietyPair pair{dwFirst, dwSecond};
  m_Requests.Capture(wSubCmdID, &pair, sizeof pair);
}

void CDlgSociety::CaptureTriple(WORD wSubCmdID, DWORD dwFirst, DWORD dwSecond, DWORD dwThird) {
  const tagSocietyTriple triple{dwFirst, dwSecond, dwThird};
  m_Requests.Capture(wSubCmdID, &triple, sizeof triple);
}

// Builds the record for one request code from the fields of the window and its pages, so those
// must be set before StartRequest. A case that leaves without calling Capture queues nothing.
void CDlgSociety::CaptureRequest(WORD wRequestCode) {
  switch (wRequestCode) {
    case SUB_GP_SOCIETY_MINE: {
      // Refreshes the own ids from the logon data first; the other cases use the copies as they
      // stand.
      if (const tagGlobalUserData* user = GlobalUserData()) {
        m_dwUserID = user->dwUserID;
        m_dwSocietyID = user->dwSocietyID;
        m_cbSocietyRole = user->cbSocietyRole;
      }
      const DWORD userID = m_dwUserID;
      m_Requests.Capture(wRequestCode, &userID, sizeof userID);
      break;
    }
    case SUB_GP_SOCIETY_INFO: {
      tagSocietyInfoRequest request{};
      // Carries both the id and the name being asked about. ResetRequestBlock sets them to 0 and
      // empty.
      request.dwSocietyID = m_dwQuerySocietyID;
      CopyFixedText(request.szSocietyName, SOCIETY_NAME_LENGTH, FixedText(m_szQuerySocietyName, SOCIETY_NAME_LENGTH));
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_LIST:
      CapturePair(wRequestCode, m_SocietyList.m_dwListFirst, m_SocietyList.m_dwListLast);
      break;
    case SUB_GP_SOCIETY_LOGO:
      // One record for each logo waiting in the cache; an empty queue captures nothing.
      for (const tagCustomLogoIndex& queued : m_LogoCache.Queued())
        m_Requests.Capture(wRequestCode, &queued.dwSocietyID, sizeof queued.dwSocietyID);
      break;
    case SUB_GP_SOCIETY_MEMBERS: {
      // Asking for the members also empties the list on show, under the same lock as its end flag,
      // so rows of an earlier answer do not mix with the new ones.
      CDataLocker locker(m_SocietyLock);
      m_SocietyMine.GetMemberListCtrl().DeleteAllDataItems();
      m_bMemberListEnded = false;
      CapturePair(wRequestCode, m_dwSocietyID, m_dwUserID);
      break;
    }
    // These six differ only in their code and share the pair of own society and user.
    case SUB_GP_SOCIETY_APPLICANTS:
    case SUB_GP_SOCIETY_FUNDS:
    case SUB_GP_SOCIETY_DISMISS:
    case SUB_GP_SOCIETY_UPGRADE:
    case SUB_GP_SOCIETY_QUIT:
    case SUB_GP_SOCIETY_RESIGN:
      CapturePair(wRequestCode, m_dwSocietyID, m_dwUserID);
      break;
    case SUB_GP_SOCIETY_CREATE: {
      tagSocietyCreate request{};
      request.dwUserID = m_dwUserID;
      CopyFixedText(request.szSocietyName, SOCIETY_NAME_LENGTH,
                    FixedText(m_SocietyList.m_szNewSocietyName, SOCIETY_NAME_LENGTH));
      CopyFixedText(request.szDeclaration, SOCIETY_DECLARATION_LENGTH,
                    FixedText(m_SocietyList.m_szNewDeclaration, SOCIETY_DECLARATION_LENGTH));
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_RENAME: {
      tagSocietyRename request{};
      request.dwSocietyID = m_dwSocietyID;
      request.dwUserID = m_dwUserID;
      CopyFixedText(request.szSocietyName, SOCIETY_NAME_LENGTH, FixedText(m_SocietyMine.m_szNewName, SOCIETY_NAME_LENGTH));
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_UPLOAD_LOGO: {
      // The record contains the whole picture, so it is built on the heap instead of the stack.
      // The size passed must be that of the record, not of the pointer.
      auto request = std::make_unique<tagSocietyUploadLogo>();
      request->dwSocietyID = m_dwSocietyID;
      request->dwUserID = m_dwUserID;
      std::copy(std::begin(m_cbLogoData), std::end(m_cbLogoData), request->cbLogoData);
      m_Requests.Capture(wRequestCode, request.get(), sizeof *request);
      break;
    }
    case SUB_GP_SOCIETY_NOTICE: {
      tagSocietyNotice request{};
      request.dwSocietyID = m_dwSocietyID;
      request.dwUserID = m_dwUserID;
      CopyFixedText(request.szDeclaration, SOCIETY_DECLARATION_LENGTH,
                    FixedText(m_SocietyMine.m_szDeclaration, SOCIETY_DECLARATION_LENGTH));
      const CString notice = FixedText(m_SocietyMine.m_szNotice, SOCIETY_NOTICE_LENGTH);
      CopyFixedText(request.szNotice, SOCIETY_NOTICE_LENGTH, notice);
      // Only the used part of the notice is sent: the record without its notice field, plus the
      // text and its terminator. A notice of 10 characters adds 11 * sizeof(WCHAR) bytes. This
      // works only while szNotice is the last field.
      const WORD size = WORD(sizeof request - sizeof request.szNotice + (notice.GetLength() + 1) * sizeof(WCHAR));
      m_Requests.Capture(wRequestCode, &request, size);
      break;
    }
    case SUB_GP_SOCIETY_TRANSFER_CHIEF:
    case SUB_GP_SOCIETY_SET_MANAGER:
    case SUB_GP_SOCIETY_SET_MEMBER:
    case SUB_GP_SOCIETY_EXPEL:
      // The member is the one the own-society page last stored, so the page must set it before the
      // request starts.
      CaptureTriple(wRequestCode, m_dwSocietyID, m_dwUserID, m_SocietyMine.m_dwMemberID);
      break;
    case SUB_GP_SOCIETY_APPLY:
      CapturePair(wRequestCode, m_SocietyList.GetSelectSocietyID(), m_dwUserID);
      break;
    case SUB_GP_SOCIETY_APPROVE:
    case SUB_GP_SOCIETY_REJECT:
      CaptureTriple(wRequestCode, m_dwUserID, m_dwSocietyID, m_SocietyMine.m_dwApplyUserID);
      // The record holds its own copy by now. Clearing the field keeps this applicant out of a
      // later answer.
      m_SocietyMine.m_dwApplyUserID = 0;
      break;
    case SUB_GP_SOCIETY_DONATE: {
      const tagSocietyDonate request{m_dwSocietyID, m_dwUserID, m_SocietyMine.m_lDonation};
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_GRANT: {
      tagSocietyGrant request{};
      request.dwSocietyID = m_dwSocietyID;
      request.dwUserID = m_dwUserID;
      request.dwMemberID = m_SocietyMine.m_dwGrantMemberID;
      request.lAmount = m_SocietyMine.m_lGrantAmount;
      CopyFixedText(request.szReason, 32, FixedText(m_SocietyMine.m_szGrantReason, 32));
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_INVITE_MERGE:
      // The selected society comes before the own one here, while refusing a merge sends the own
      // society before the inviting one.
      CaptureTriple(wRequestCode, m_dwUserID, m_SocietyList.GetSelectSocietyID(), m_dwSocietyID);
      break;
    case SUB_GP_SOCIETY_ACCEPT_MERGE: {
      tagSocietyAcceptMerge request{};
      request.dwUserID = m_dwUserID;
      request.dwSocietyID = m_dwSocietyID;
      request.dwInviteSocietyID = m_SocietyMine.m_dwMergeSocietyID;
      CopyFixedText(request.szPassword, 33, FixedText(m_SocietyMine.m_szPassword, 33));
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_REFUSE_MERGE:
      CaptureTriple(wRequestCode, m_dwUserID, m_dwSocietyID, m_SocietyMine.m_dwMergeSocietyID);
      break;
    case SUB_GP_SOCIETY_MATCH_PLAYER: {
      // Uses the society loaded on the own-society page rather than the window's own copy of the
      // id. The institute requests below do the same.
      const tagSocietyInfo own = m_SocietyMine.m_SocietyInfo;
      const tagSocietyMatchPlayer request{own.dwSocietyID, m_dwUserID, m_SocietyMine.m_dwMemberID,
                                          m_SocietyMine.m_cbMatchBoard};
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_INSTITUTES:
    case SUB_GP_SOCIETY_EXCHANGES:
      // These two lists take no parameters, so the record is empty but still has to be captured to
      // be sent.
      m_Requests.Capture(wRequestCode, nullptr, 0);
      break;
    case SUB_GP_SOCIETY_INSTITUTE_INFO: {
      const DWORD institute = m_SocietyChallenge.GetInstituteID();
      // 0 means no institute is chosen, and then no request is queued.
      if (institute > 0) m_Requests.Capture(wRequestCode, &institute, sizeof institute);
      break;
    }
    case SUB_GP_SOCIETY_APPLY_INSTITUTE: {
      // The institute shown in the institute dialog; the page's own
      // field follows the mouse.
      if (m_dwInstituteID == 0) break;
      const tagSocietyInfo own = m_SocietyMine.m_SocietyInfo;
      const tagInstituteApply request{m_dwInstituteID, own.dwSocietyID, m_dwUserID, m_SocietyChallenge.m_lFund,
                                      m_SocietyChallenge.m_cbGameRule};
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_QUIT_INSTITUTE: {
      // Like applying, this acts on the institute of the dialog and does nothing when there is
      // none.
      if (m_dwInstituteID == 0) break;
      const tagSocietyInfo own = m_SocietyMine.m_SocietyInfo;
      CaptureTriple(wRequestCode, m_dwInstituteID, own.dwSocietyID, m_dwUserID);
      break;
    }
    case SUB_GP_SOCIETY_EXCHANGE_INFO: {
      const tagSocietyExchangeInfo shown = m_SocietyExchange.m_ExchangeInfo;
      const DWORD exchangeID = shown.dwExchangeID;
      m_Requests.Capture(wRequestCode, &exchangeID, sizeof exchangeID);
      break;
    }
    case SUB_GP_SOCIETY_INVITE_EXCHANGE: {
      const tagSocietyExchangeInfo shown = m_SocietyExchange.m_ExchangeInfo;
      // The own society invites, and the terms are those shown on the exchange page, where
      // PrepareExchangeInvitation has put both societies.
      const tagSocietyExchangeInvite request{m_dwUserID,         m_dwSocietyID,        shown.dwInvitedSocietyID,
                                             shown.cbMatchDay,   shown.cbPlayerCount, shown.cbGameRule,
                                             shown.dwFlags};
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_ANSWER_EXCHANGE: {
      const tagSocietyExchangeInfo shown = m_SocietyExchange.m_ExchangeInfo;
      // Names the exchange by its id and carries the shown day, player count, rule and flags with
      // it.
      const tagSocietyExchangeSettings request{shown.dwExchangeID,  m_dwUserID,        shown.cbMatchDay,
                                               shown.cbPlayerCount, shown.cbGameRule, shown.dwFlags};
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    case SUB_GP_SOCIETY_ACCEPT_EXCHANGE:
    case SUB_GP_SOCIETY_REJECT_EXCHANGE: {
      const tagSocietyExchangeInfo shown = m_SocietyExchange.m_ExchangeInfo;
      // The roles are reversed against the invitation: the shown society is the one that invited,
      // and the own society answers.
      const tagSocietyExchangeAnswer request{m_dwUserID, shown.dwInviteSocietyID, m_dwSocietyID, shown.cbMatchDay};
      m_Requests.Capture(wRequestCode, &request, sizeof request);
      break;
    }
    default:
      // Codes in the range without a request of their own.
      break;
  }
}

void CDlgSociety::PostSilverDelta(INT64 lDelta) {
  // The message is posted and handled after this call returns, so it must point at a member and
  // not at the parameter.
  m_lSilverDelta = lDelta;
  if (CWnd* main = IServiceHost::GetOpenHostWindow()) {
    main->PostMessage(WM_ADD_USER_SILVER, reinterpret_cast<WPARAM>(&m_lSilverDelta));
  }
}

void CDlgSociety::PrepareExchangeInvitation(DWORD dwInvitedSocietyID) {
  // The names come from the society list page. The invitation is filled in before the page is
  // selected and redrawn, so the page opens with the new societies.
  m_SocietyExchange.PrepareInvitation(m_dwSocietyID, dwInvitedSocietyID, m_SocietyList.GetSocietyName(m_dwSocietyID),
                                      m_SocietyList.GetSocietyName(dwInvitedSocietyID));
  m_SocietyBar.SelectItem(&m_SocietyExchange);
  m_SocietyExchange.UpdateItemView();
}

void CDlgSociety::ShowExchangePage() {
  // Selected first, so the page is already in front when the list arrives.
  m_SocietyBar.SelectItem(&m_SocietyExchange);
  QueryExchangeList();
}

void CDlgSociety::ShowChallengePage() {
  m_SocietyBar.SelectItem(&m_SocietyChallenge);
  QueryInstitutes();
}

void CDlgSociety::EditCustomLogo() {
  // A copy, so the society and logo ids stay the same while the modal editor is open.
  const tagSocietyInfo own = m_SocietyMine.m_SocietyInfo;
  CDlgCustomLogo editor;
  // The editor starts from the present logo if there is one and its picture is cached; otherwise
  // it opens without a picture.
  if (own.dwCustomLogoID != 0) {
    if (const DWORD* pixels = m_LogoCache.Picture(own.dwSocietyID)) editor.SetLogoPicture(pixels);
  }
  // Cancelling leaves the stored picture and the logo target untouched.
  if (editor.DoModal() == IDCANCEL) return;
  m_LogoSocietyInfo.dwSocietyID = own.dwSocietyID;
  // Must be filled before StartRequest, which copies these bytes into the upload record.
  std::memcpy(m_cbLogoData, editor.GetLogoPicture(), CUSTOM_LOGO_BYTES);
  // The page shows the new picture at once, without waiting for the server's reply.
  m_SocietyMine.GetLogoView().SetCustomLogo(own.dwCustomLogoID, reinterpret_cast<const DWORD*>(m_cbLogoData));
  // Sent once the society is known and the editor has gone, so the reply
  // caches the logo under it and its box stands over this window.
  StartRequest(SUB_GP_SOCIETY_UPLOAD_LOGO);
}
