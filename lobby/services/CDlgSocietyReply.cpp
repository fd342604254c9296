// The society window's read event: every reply of main command 4.

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgSociety.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

namespace {

// Copies the record out instead of casting the pointer, since packet data need not be aligned for
// T. It checks no length: the caller must have compared the size first.
template <class T>
T RecordAt(const BYTE* data) {
  T record;
  std::memcpy(&record, data, sizeof record);
  return record;
}

DWORD DwordAt(const BYTE* data) { return RecordAt<DWORD>(data); }

}  // namespace

// The low word carries the main command and the high word the reply code: 0x01F40004 is main
// command 4, reply 500. Other main commands and unknown replies are passed over with true. False
// means that the data did not have the form the reply needs.
bool CDlgSociety::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_SOCIETY) return true;
  // Counted before any check of the data, so a malformed or unknown reply still counts as an
  // answer.
  m_Requests.Answered();
  const auto* data = static_cast<const BYTE*>(pData);
  // An empty reply may come with a null pointer. Each handler that reads data must therefore turn
  // size 0 away or loop zero times.
  if (wDataSize > 0 && !data) return false;
  switch (HIWORD(dwCommand)) {
    case SUB_GP_SOCIETY_MINE: return OnSocketMine(data, wDataSize);
    case SUB_GP_SOCIETY_INFO: return OnSocketInfo(data, wDataSize);
    case SUB_GP_SOCIETY_LIST: return OnSocketList(data, wDataSize);
    case SUB_GP_SOCIETY_LIST_END: return OnSocketListEnd();
    case SUB_GP_SOCIETY_LOGO: return OnSocketLogo(data, wDataSize);
    case SUB_GP_SOCIETY_LOGO_MISSING: return OnSocketLogoMissing(data, wDataSize);
    case SUB_GP_SOCIETY_MEMBERS: return OnSocketMembers(data, wDataSize);
    case SUB_GP_SOCIETY_MEMBERS_END: return OnSocketMembersEnd();
    case SUB_GP_SOCIETY_APPLICANTS: return OnSocketApplicants(data, wDataSize);
    case SUB_GP_SOCIETY_FUNDS: return OnSocketFunds(data, wDataSize);
    case SUB_GP_SOCIETY_CREATE: return OnSocketCreated(data, wDataSize);
    case SUB_GP_SOCIETY_DISMISS: return OnSocketDismissed();
    case SUB_GP_SOCIETY_UPGRADE: return OnSocketQueryAgain(data, wDataSize, TEXT("社团升级成功!"));
    case SUB_GP_SOCIETY_RENAME: return OnSocketQueryAgain(data, wDataSize, TEXT("社团更名成功!"));
    case SUB_GP_SOCIETY_UPLOAD_LOGO: return OnSocketLogoUploaded(data, wDataSize);
    case SUB_GP_SOCIETY_APPROVE:
      ShowSocietyMessage(TEXT("批准成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
      // The newcomer counts and is listed.
      QueryApplyList();
      QueryMySociety();
      QueryMemberList();
      return true;
    // A rejected applicant changes neither the society nor its members, so only the applicants are
    // asked for again.
    case SUB_GP_SOCIETY_REJECT:
      QueryApplyList();
      return true;
    case SUB_GP_SOCIETY_DONATE: return OnSocketDonated(data, wDataSize);
    case SUB_GP_SOCIETY_QUIT: return OnSocketQuit();
    case SUB_GP_SOCIETY_ROLE_SET:
      ShowSocietyMessage(TEXT("权限设置成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
      QueryMySociety();
      QueryMemberList();
      return true;
    case SUB_GP_SOCIETY_MERGED: return OnSocketMerged(data, wDataSize);
    case SUB_GP_SOCIETY_INSTITUTES: return OnSocketInstitutes(data, wDataSize);
    case SUB_GP_SOCIETY_INSTITUTE_INFO: return OnSocketInstituteInfo(data, wDataSize);
    // Joining and leaving share one answer: the state is fetched again, and OnSocketInstitutes
    // shows it and concludes the mission.
    case SUB_GP_SOCIETY_APPLY_INSTITUTE:
    case SUB_GP_SOCIETY_QUIT_INSTITUTE:
      ShowSocietyMessage(TEXT("操作成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
      QueryInstitutes();
      return true;
    case SUB_GP_SOCIETY_EXCHANGES: return OnSocketExchanges(data, wDataSize);
    case SUB_GP_SOCIETY_EXCHANGE_INFO: return OnSocketExchangeInfo(data, wDataSize);
    case SUB_GP_SOCIETY_SUCCESS: return OnSocketSuccess(wDataSize);
    case SUB_GP_SOCIETY_FAILURE: return OnSocketFailure(data, wDataSize);
    default: return true;
  }
}

// Society id 0 means that the user belongs to none. Otherwise the reply replaces the notice, the
// merge invitation and the society's record on the pages. In both cases the global user
// information is brought up to date before TakeOwnSociety reads it.
bool CDlgSociety::OnSocketMine(const BYTE* data, WORD size) {
  if (size != sizeof(tagSocietyMine)) return false;
  const auto mine = RecordAt<tagSocietyMine>(data);
  const DWORD societyID = mine.SocietyInfo.dwSocietyID;
  if (societyID == 0) {
    // No longer a member (expelled, say): nothing of the old society stays.
    ClearGlobalSociety();
    m_SocietyMine.ResetSocietyInfo();
  } else {
    std::memcpy(m_SocietyMine.m_szNotice, mine.szNotice, sizeof mine.szNotice);
    m_SocietyMine.m_dwMergeSocietyID = mine.dwMergeSocietyID;
    m_SocietyList.UpdateSocietyInfo(&mine.SocietyInfo);
    m_SocietyMine.m_SocietyInfo = mine.SocietyInfo;
    SetGlobalSociety(societyID, FixedText(mine.SocietyInfo.szSocietyName, SOCIETY_NAME_LENGTH), mine.cbSocietyRole);
    // Only the first reply that names a society moves the bar to the list page. Later refreshes,
    // which follow many actions, leave the user on the page they have open.
    if (!m_bMineShown) {
      m_bMineShown = true;
      if (m_SocietyBar.m_hWnd) m_SocietyBar.SelectItem(&m_SocietyList);
    }
  }
  m_dwSocietyID = societyID;
  m_cbSocietyRole = mine.cbSocietyRole;
  m_SocietyMine.m_SocietyInfo.dwSocietyID = societyID;
  if (m_SocietyMine.m_hWnd) m_SocietyMine.UpdateItemView();
  TakeOwnSociety();
  return true;
}

// Takes one of three ways: the own society refreshes both pages and goes on to the member list,
// another society with a custom logo shows or queues that logo, and one without falls back to a
// system logo.
bool CDlgSociety::OnSocketInfo(const BYTE* data, WORD size) {
  if (size != sizeof(tagSocietyInfo)) return false;
  const auto info = RecordAt<tagSocietyInfo>(data);
  m_SocietyList.UpdateSocietyInfo(&info);
  tagCustomLogoInfo logo{};
  if (info.dwSocietyID == m_dwSocietyID) {
    if (info.dwCustomLogoID != 0) {
      // The file cache is tried first. On a miss the logo is only queued here; OnSocketListEnd
      // starts the request when it finds the queue filled.
      if (CSocietyLogoCache::Load(info.dwSocietyID, info.dwCustomLogoID, &logo)) {
        m_LogoCache.Keep(info.dwSocietyID, logo.cbLogoData);
        const DWORD* pixels = m_LogoCache.Picture(info.dwSocietyID);
        m_SocietyList.GetLogoView().SetCustomLogo(info.dwCustomLogoID, pixels);
        m_SocietyMine.GetLogoView().SetCustomLogo(info.dwCustomLogoID, pixels);
      } else {
        m_LogoCache.Queue(info.dwSocietyID, info.dwCustomLogoID);
      }
    }
    m_SocietyMine.m_SocietyInfo = info;
    if (m_SocietyMine.m_hWnd) {
      // The id and the role come from the global user information, the name from the reply, so a
      // new name reaches the other windows through SetGlobalSociety.
      if (const tagGlobalUserData* user = GlobalUserData()) {
        m_dwSocietyID = user->dwSocietyID;
        m_cbSocietyRole = user->cbSocietyRole;
        SetGlobalSociety(user->dwSocietyID, FixedText(info.szSocietyName, SOCIETY_NAME_LENGTH), user->cbSocietyRole);
      }
      TakeOwnSociety();
      m_SocietyMine.UpdateItemView();
      // Without a society both ids are 0 and this branch is taken as well, but then there are no
      // members to ask for.
      if (info.dwSocietyID > 0) QueryMemberList();
    }
    if (m_hWnd) Invalidate();
    return true;
  }
  if (info.dwCustomLogoID != 0) {
    if (CSocietyLogoCache::Load(info.dwSocietyID, info.dwCustomLogoID, &logo)) {
      m_LogoCache.Keep(info.dwSocietyID, logo.cbLogoData);
      m_SocietyList.ShowSocietyLogo(info.dwSocietyID);
      ConcludeMission();
      if (m_hWnd) Invalidate();
    } else {
      m_LogoCache.Queue(info.dwSocietyID, info.dwCustomLogoID);
    }
    return true;
  }
  // A society without a custom logo has nothing left to fetch, so the mission can end here.
  m_SocietyList.SetSelectSocietyID(info.dwSocietyID);
  m_SocietyList.GetLogoView().SetSystemLogo(0);
  ConcludeMission();
  if (m_hWnd) Invalidate();
  return true;
}

// The rows may come in several packets, which are appended until OnSocketListEnd sets the flag.
// The old rows go only when the first packet after an end arrives: two packets of 3 rows make 6,
// and after the end the next packet of 3 leaves 3.
bool CDlgSociety::OnSocketList(const BYTE* data, WORD size) {
  if (size % sizeof(tagSocietyRankItem) != 0) return false;
  // An empty packet has to stop here, or it would clear a finished list and reset the flag without
  // bringing a row.
  if (size == 0) return true;
  CDataLocker locker(m_SocietyLock);
  if (m_bSocietyListEnded) m_SocietyList.GetSocietyListCtrl().DeleteAllDataItems();
  m_bSocietyListEnded = false;
  // Because the size is a multiple of the row size, the offset lands exactly on the end and every
  // read covers a whole row.
  for (WORD offset = 0; offset < size; offset += sizeof(tagSocietyRankItem)) {
    m_SocietyList.GetSocietyListCtrl().InsertSocietyItem(RecordAt<tagSocietyRankItem>(data + offset));
  }
  return true;
}

// The queued logos are fetched on the same mission, so it is concluded here only when none wait.
// Otherwise DequeueLogo concludes it.
bool CDlgSociety::OnSocketListEnd() {
  m_bSocietyListEnded = true;
  if (m_LogoCache.QueuedCount() > 0) {
    QueryCustomLogos();
  } else {
    ConcludeMission();
  }
  return true;
}

// With two logos queued, the first answer leaves one and the mission goes on; the second leaves
// none and concludes it. An answer for a society that is not queued changes nothing.
bool CDlgSociety::DequeueLogo(DWORD dwSocietyID) {
  if (!m_LogoCache.Dequeue(dwSocietyID)) return false;
  if (m_LogoCache.QueuedCount() == 0) ConcludeMission();
  return true;
}

void CDlgSociety::ShowLogoOnPages(DWORD dwSocietyID, DWORD dwLogoID, const DWORD* pixels) {
  m_SocietyList.GetLogoView().SetCustomLogo(dwLogoID, pixels);
  const tagSocietyInfo own = m_SocietyMine.m_SocietyInfo;
  if (own.dwSocietyID == dwSocietyID) m_SocietyMine.GetLogoView().SetCustomLogo(dwLogoID, pixels);
}

// The logo goes to the file and the memory cache before the queue is looked at. One that nobody
// queued is therefore still kept, but not shown.
bool CDlgSociety::OnSocketLogo(const BYTE* data, WORD size) {
  if (size != sizeof(tagSocietyLogo)) return false;
  auto logo = std::make_unique<tagSocietyLogo>();
  std::memcpy(logo.get(), data, sizeof *logo);
  CSocietyLogoCache::Save(logo->dwSocietyID, logo->dwLogoID, logo->cbLogoData);
  m_LogoCache.Keep(logo->dwSocietyID, logo->cbLogoData);
  if (!DequeueLogo(logo->dwSocietyID)) return true;
  // The pages get the cache's picture rather than the record's, which is freed when this method
  // returns.
  ShowLogoOnPages(logo->dwSocietyID, logo->dwLogoID, m_LogoCache.Picture(logo->dwSocietyID));
  return true;
}

// A logo the server does not have must leave the queue too, or the queue would never run empty and
// end the mission.
bool CDlgSociety::OnSocketLogoMissing(const BYTE* data, WORD size) {
  if (size != sizeof(DWORD)) return false;
  DequeueLogo(DwordAt(data));
  return true;
}

// Appends packet by packet and clears late, as OnSocketList does, but a packet without rows is
// refused.
bool CDlgSociety::OnSocketMembers(const BYTE* data, WORD size) {
  if (size < sizeof(tagSocietyMemberItem) || size % sizeof(tagSocietyMemberItem) != 0) return false;
  CDataLocker locker(m_SocietyLock);
  if (m_bMemberListEnded) m_SocietyMine.GetMemberListCtrl().DeleteAllDataItems();
  m_bMemberListEnded = false;
  for (WORD offset = 0; offset < size; offset += sizeof(tagSocietyMemberItem)) {
    m_SocietyMine.GetMemberListCtrl().InsertMemberItem(RecordAt<tagSocietyMemberItem>(data + offset));
  }
  return true;
}

bool CDlgSociety::OnSocketMembersEnd() {
  {
    // The inner block gives the lock back before the mission is concluded. Sorting waits for the
    // end reply because rows are still being added until then.
    CDataLocker locker(m_SocietyLock);
    m_bMemberListEnded = true;
    m_SocietyMine.GetMemberListCtrl().SortByColumn(CSocietyMemberListCtrl::MATCH_BOARD_COLUMN, false);
  }
  ConcludeMission();
  return true;
}

// Unlike the members, the applicants come as one whole list: every reply replaces the rows, and an
// empty one leaves the list empty.
bool CDlgSociety::OnSocketApplicants(const BYTE* data, WORD size) {
  if (size % sizeof(tagSocietyApplyItem) != 0) return false;
  CSocietyApplyListCtrl& list = m_SocietyMine.GetApplyListCtrl();
  list.DeleteAllDataItems();
  for (WORD offset = 0; offset < size; offset += sizeof(tagSocietyApplyItem)) {
    list.InsertApplyItem(RecordAt<tagSocietyApplyItem>(data + offset));
  }
  ConcludeMission();
  return true;
}

// Replaces the whole list with each reply, like the applicants.
bool CDlgSociety::OnSocketFunds(const BYTE* data, WORD size) {
  if (size % sizeof(tagSocietyFundItem) != 0) return false;
  CSocietyFundListCtrl& list = m_SocietyMine.GetFundListCtrl();
  list.DeleteAllDataItems();
  for (WORD offset = 0; offset < size; offset += sizeof(tagSocietyFundItem)) {
    list.InsertFundItem(RecordAt<tagSocietyFundItem>(data + offset));
  }
  ConcludeMission();
  return true;
}

// The reply holds the society's record but not the user's role, which is set to chief here because
// the user has just founded it.
bool CDlgSociety::OnSocketCreated(const BYTE* data, WORD size) {
  if (size != sizeof(tagSocietyInfo)) return false;
  const auto info = RecordAt<tagSocietyInfo>(data);
  ShowSocietyMessage(TEXT("新社团建立成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
  m_SocietyList.UpdateSocietyInfo(&info);
  m_SocietyMine.m_SocietyInfo = info;
  // Brings up the own page when it has no window yet, before its view is updated.
  if (!m_SocietyMine.m_hWnd && m_SocietyBar.m_hWnd) m_SocietyBar.SelectItem(&m_SocietyMine);
  m_SocietyMine.UpdateItemView();
  SetGlobalSociety(info.dwSocietyID, FixedText(info.szSocietyName, SOCIETY_NAME_LENGTH), SOCIETY_ROLE_CHIEF);
  TakeOwnSociety();
  // Updated a second time because the first update ran before the global information and the
  // request block knew of the new society and the chief's role.
  m_SocietyMine.UpdateItemView();
  // The price is the window's constant and not part of the reply: the change posted is -300.
  PostSilverDelta(-CREATE_SOCIETY_SILVER);
  // The finished request is concluded before QuerySocietyList starts the next one on the same
  // mission.
  ConcludeMission();
  // The new society takes its place in the list.
  QuerySocietyList();
  if (m_hWnd) Invalidate();
  return true;
}

bool CDlgSociety::OnSocketDismissed() {
  ShowSocietyMessage(TEXT("社团解散成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
  m_dwSocietyID = 0;
  m_szSocietyName[0] = 0;
  m_SocietyMine.ResetSocietyInfo();
  m_SocietyList.ResetSocietyInfo();
  ConcludeMission();
  // Has to come before TakeOwnSociety, which would otherwise bring the dismissed society back from
  // the global information.
  ClearGlobalSociety();
  TakeOwnSociety();
  // Without a society the page keeps no chief's buttons or member list.
  m_SocietyMine.UpdateItemView();
  QuerySocietyList();
  return true;
}

// Serves the replies that change the society's own record. They bring only its id, so the record
// is fetched again to show the change.
bool CDlgSociety::OnSocketQueryAgain(const BYTE* data, WORD size, LPCTSTR text) {
  if (size != sizeof(DWORD)) return false;
  ShowSocietyMessage(text, MB_ICONINFORMATION, 0);
  // Must be set before the query, because the starter builds its record at once from this member.
  m_dwQuerySocietyID = DwordAt(data);
  QuerySocietyInfo();
  return true;
}

// The reply brings the new logo id. The picture and its society come from the members that
// EditCustomLogo filled before the upload, so these must stay unchanged until the reply is here.
bool CDlgSociety::OnSocketLogoUploaded(const BYTE* data, WORD size) {
  if (size != sizeof(tagSocietyLogoUploaded)) return false;
  const auto uploaded = RecordAt<tagSocietyLogoUploaded>(data);
  ShowSocietyMessage(TEXT("新社徽上传成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
  const DWORD societyID = m_LogoSocietyInfo.dwSocietyID;
  // The picture is kept first, because Picture below hands out the cache's copy.
  m_LogoCache.Keep(societyID, m_cbLogoData);
  // The records show the picture by its new id: a first logo has none before.
  if (m_SocietyMine.m_SocietyInfo.dwSocietyID == societyID) m_SocietyMine.m_SocietyInfo.dwCustomLogoID = uploaded.dwLogoID;
  m_SocietyMine.GetLogoView().SetCustomLogo(uploaded.dwLogoID, m_LogoCache.Picture(societyID));
  m_SocietyList.TakeLogoID(societyID, uploaded.dwLogoID);
  CSocietyLogoCache::Save(societyID, uploaded.dwLogoID, m_cbLogoData);
  return true;
}

bool CDlgSociety::OnSocketDonated(const BYTE* data, WORD size) {
  if (size != sizeof(INT64)) return false;
  // The reply holds the donated amount as a positive number: a donation of 500 is posted as a
  // change of -500.
  PostSilverDelta(-RecordAt<INT64>(data));
  ShowSocietyMessage(TEXT("捐献成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
  m_dwQuerySocietyID = m_dwSocietyID;
  QuerySocietyInfo();
  return true;
}

// The own id is not cleared by hand here. TakeOwnSociety takes it from the global information, so
// ClearGlobalSociety has to run before it.
bool CDlgSociety::OnSocketQuit() {
  ShowSocietyMessage(TEXT("退出社团成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
  ClearGlobalSociety();
  m_SocietyMine.ResetSocietyInfo();
  m_SocietyList.ResetSocietyInfo();
  TakeOwnSociety();
  m_SocietyMine.UpdateItemView();
  ShowWindow(SW_HIDE);
  // The left society counts one member less.
  QuerySocietyList();
  return true;
}

// The reply brings only the id of the society the user now belongs to. The global information
// keeps the old name until the answer to QueryMySociety brings the new one.
bool CDlgSociety::OnSocketMerged(const BYTE* data, WORD size) {
  if (size != sizeof(DWORD)) return false;
  const DWORD societyID = DwordAt(data);
  ShowSocietyMessage(TEXT("社团合并成功!"), MB_ICONINFORMATION, 0);
  if (const tagGlobalUserData* user = GlobalUserData()) {
    SetGlobalSociety(societyID, FixedText(user->szSocietyName, SOCIETY_NAME_LENGTH), user->cbSocietyRole);
  }
  m_dwSocietyID = societyID;
  m_cbSocietyRole = SOCIETY_ROLE_MEMBER;
  m_SocietyMine.m_dwMergeSocietyID = 0;
  // The page's record still describes the old society, so its id is emptied until the new record
  // arrives.
  m_SocietyMine.m_SocietyInfo.dwSocietyID = 0;
  m_SocietyMine.UpdateItemView();
  m_SocietyList.UpdateItemView();
  m_dwQuerySocietyID = societyID;
  QueryMySociety();
  return true;
}

// This reply does not say here which request it answers; the last code started decides what is
// refreshed. Its data is not read, only its length is checked.
bool CDlgSociety::OnSocketSuccess(WORD size) {
  if (size < 12) return false;
  ShowSocietyMessage(TEXT("操作成功!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
  // The test relies on the exchange request codes lying together in number, from the invitation to
  // the rejection. A code put between them would be treated as one of them.
  if (m_wRequestCode >= SUB_GP_SOCIETY_INVITE_EXCHANGE && m_wRequestCode <= SUB_GP_SOCIETY_REJECT_EXCHANGE) {
    // Read before StartRequest, which overwrites the pending code.
    const bool answered = m_wRequestCode != SUB_GP_SOCIETY_INVITE_EXCHANGE;
    StartRequest(SUB_GP_SOCIETY_EXCHANGES);
    // The answered match's page shows its new state, without the answer buttons.
    if (answered) QueryExchangeInfo();
  }
  if (m_dwSocietyID != 0) {
    // Also saved first: after an expulsion QueryMySociety replaces the code, and the member list
    // would not be asked for again.
    const bool expelled = m_wRequestCode == SUB_GP_SOCIETY_EXPEL;
    m_dwQuerySocietyID = m_dwSocietyID;
    QueryMySociety();
    // An expelled member leaves the list.
    if (expelled) QueryMemberList();
  }
  return true;
}

// The text starts after the first four bytes, which are not used here, and ends at a zero or at
// the end of the data. With size 8 it has at most two characters; with size 9 the odd last byte is
// ignored. Size 4 carries no text and gets the general message.
bool CDlgSociety::OnSocketFailure(const BYTE* data, WORD size) {
  if (size < 4) return false;
  std::u16string message;
  for (WORD offset = 4; offset + 1 < size; offset += 2) {
    WCHAR c;
    std::memcpy(&c, data + offset, sizeof c);
    if (c == 0) break;
    message.push_back(c);
  }
  if (!message.empty()) {
    ShowSocietyMessage(CString(std::move(message)), MB_ICONERROR, MESSAGE_SECONDS);
  } else {
    ShowSocietyMessage(TEXT("操作失败!"), MB_ICONINFORMATION, MESSAGE_SECONDS);
  }
  if (m_wRequestCode == SUB_GP_SOCIETY_APPLY_INSTITUTE || m_wRequestCode == SUB_GP_SOCIETY_QUIT_INSTITUTE) {
    StartRequest(SUB_GP_SOCIETY_INSTITUTES);
  }
  ConcludeMission();
  return true;
}

// Each reply replaces the whole list. The rows carry only society ids, so both names are looked up
// in the list page before a row is inserted.
bool CDlgSociety::OnSocketExchanges(const BYTE* data, WORD size) {
  if (size < sizeof(tagSocietyExchangeListItem) || size % sizeof(tagSocietyExchangeListItem) != 0) return false;
  CDataLocker locker(m_SocietyLock);
  CSocietyExchangeListCtrl& list = m_SocietyExchange.GetExchangeListCtrl();
  list.DeleteAllDataItems();
  for (WORD offset = 0; offset < size; offset += sizeof(tagSocietyExchangeListItem)) {
    tagSocietyExchangeListItemEx item{};
    // Only the plain row is copied, to the front of the extended one. The extended type must
    // therefore begin with the same fields in the same layout, and the names are filled in
    // afterwards.
    std::memcpy(&item, data + offset, sizeof(tagSocietyExchangeListItem));
    CopyFixedText(item.szInviteSociety, SOCIETY_NAME_LENGTH, m_SocietyList.GetSocietyName(item.dwInviteSocietyID));
    CopyFixedText(item.szInvitedSociety, SOCIETY_NAME_LENGTH, m_SocietyList.GetSocietyName(item.dwInvitedSocietyID));
    list.InsertExchangeItem(item);
  }
  return true;
}

bool CDlgSociety::OnSocketExchangeInfo(const BYTE* data, WORD size) {
  if (size != sizeof(tagSocietyExchangeInfo)) return false;
  const auto info = RecordAt<tagSocietyExchangeInfo>(data);
  // Like the list rows, the record names both sides by id, so the names again come from the list
  // page.
  m_SocietyExchange.SetExchangeInfo(info, m_SocietyList.GetSocietyName(info.dwInviteSocietyID),
                                    m_SocietyList.GetSocietyName(info.dwInvitedSocietyID));
  m_SocietyExchange.UpdateItemView();
  ConcludeMission();
  return true;
}

bool CDlgSociety::OnSocketInstitutes(const BYTE* data, WORD size) {
  if (size != sizeof(tagInstituteState)) return false;
  m_SocietyChallenge.SetInstituteState(RecordAt<tagInstituteState>(data));
  ConcludeMission();
  return true;
}

bool CDlgSociety::OnSocketInstituteInfo(const BYTE* data, WORD size) {
  if (size != sizeof(tagInstituteInfo)) return false;
  // The record is copied out before the mission is concluded, so ShowInstitute does not depend on
  // the packet's buffer.
  const auto info = RecordAt<tagInstituteInfo>(data);
  ConcludeMission();
  m_SocietyChallenge.ShowInstitute(info);
  return true;
}
