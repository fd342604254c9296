/*
 * Shows the ranking, the card of one society and the buttons that membership and role permit, and
 * turns clicks into requests on the society window. Selecting a row puts its id and name into the
 * window's query fields and then asks for the details; a record given to UpdateSocietyInfo is
 * stored, selected and drawn. The own society's id and role are read from the window each time, so
 * the page has no copy to keep in step.
 */
#include "lobby/services/CSocietyList.h"

#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/SocietyListControls.h"
#include "lobby/services/SocietyNameCheck.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

namespace {

using namespace SocietyListControl;

constexpr int PANEL_BOTTOM = 205;

}  // namespace

CSocietyList::CSocietyList() : CSocietyItem(IDD_SOCIETY_LIST) { m_cbIconIndex = 0; }

CSocietyList::~CSocietyList() = default;

void CSocietyList::DoDataExchange(CDataExchange* dx) {
  CSocietyItem::DoDataExchange(dx);
  DDX_Control(dx, IDC_SOCIETY_LIST, m_SocietyListCtrl);
  DDX_Control(dx, IDC_LOGO, m_LogoView);
}

BOOL CSocietyList::OnInitDialog() {
  // The base call binds the controls through DoDataExchange, so it has to precede the use of the
  // logo view.
  CSocietyItem::OnInitDialog();
  m_LogoView.SetSystemLogo(0);
  // One less than the buffer size leaves room for the terminating null.
  SendDlgItemMessage(IDC_SEARCH_EDIT, EM_LIMITTEXT, SOCIETY_NAME_LENGTH - 1);
  UpdateItemView();
  return TRUE;
}

bool CSocietyList::QueryItemData() {
  if (m_pDlgSociety) m_pDlgSociety->QuerySocietyList();
  return true;
}

bool CSocietyList::HasOwnSociety() const { return m_pDlgSociety && m_pDlgSociety->m_dwSocietyID != 0; }

bool CSocietyList::IsOtherSocietySelected() const {
  // With own society 7, a selection of 9 passes while 7 and 0 (nothing selected) do not.
  return m_dwSelectSocietyID != 0 && m_pDlgSociety && m_dwSelectSocietyID != m_pDlgSociety->m_dwSocietyID;
}

// Only shows buttons and never hides them, so both callers hide the invitation buttons first. A
// chief gets both, a manager only the exchange match.
void CSocietyList::ShowRoleButtons() {
  if (!HasOwnSociety() || !IsOtherSocietySelected()) return;
  const BYTE role = m_pDlgSociety->m_cbSocietyRole;
  if (role == SOCIETY_ROLE_CHIEF) {
    GetDlgItem(IDC_INVITE_EXCHANGE)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_INVITE_MERGE)->ShowWindow(SW_SHOW);
  } else if (role == SOCIETY_ROLE_MANAGER) {
    GetDlgItem(IDC_INVITE_EXCHANGE)->ShowWindow(SW_SHOW);
  }
}

bool CSocietyList::UpdateItemView() {
  // The view can be asked to update before the window exists; there are no controls to touch then.
  if (!m_hWnd) return true;
  for (UINT id : {IDC_APPLY_JOIN, IDC_INVITE_EXCHANGE, IDC_INVITE_MERGE, IDC_CREATE}) {
    GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  if (!HasOwnSociety()) {
    GetDlgItem(IDC_APPLY_JOIN)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_CREATE)->ShowWindow(SW_SHOW);
  }
  ShowRoleButtons();
  return true;
}

const tagSocietyInfo* CSocietyList::SearchSocietyInfo(DWORD dwSocietyID) const {
  for (int i = 0; i < m_SocietyInfoArray.m_nElementCount; ++i) {
    if (m_SocietyInfoArray.m_pData[i].dwSocietyID == dwSocietyID) return &m_SocietyInfoArray.m_pData[i];
  }
  return nullptr;
}

void CSocietyList::UpdateSocietyInfo(const tagSocietyInfo* pSocietyInfo) {
  if (!pSocietyInfo) return;
  // Copied first, so that the argument may even point into the array that is changed below.
  const tagSocietyInfo info = *pSocietyInfo;
  // The selection follows the record, which is how a search by name, having cleared it, gets one
  // again.
  m_dwSelectSocietyID = info.dwSocietyID;
  bool stored = false;
  for (int i = 0; i < m_SocietyInfoArray.m_nElementCount && !stored; ++i) {
    if (m_SocietyInfoArray.m_pData[i].dwSocietyID == info.dwSocietyID) {
      m_SocietyInfoArray.m_pData[i] = info;
      stored = true;
    }
  }
  if (!stored) m_SocietyInfoArray.Add(info);
  ShowSocietyInfo(info.dwSocietyID);
}

void CSocietyList::ShowSocietyLogo(DWORD dwSocietyID) {
  const tagSocietyInfo* info = SearchSocietyInfo(dwSocietyID);
  const DWORD* pixels = m_pDlgSociety ? m_pDlgSociety->GetLogoCache().Picture(dwSocietyID) : nullptr;
  // A custom logo needs both a nonzero id in the stored record and a cached picture; if either is
  // missing, the system logo stands in.
  if (info && info->dwCustomLogoID != 0 && pixels) {
    m_LogoView.SetCustomLogo(info->dwCustomLogoID, pixels);
  } else {
    m_LogoView.SetSystemLogo(0);
  }
}

void CSocietyList::TakeLogoID(DWORD dwSocietyID, DWORD dwLogoID) {
  for (int i = 0; i < m_SocietyInfoArray.m_nElementCount; ++i)
    if (m_SocietyInfoArray.m_pData[i].dwSocietyID == dwSocietyID) m_SocietyInfoArray.m_pData[i].dwCustomLogoID = dwLogoID;
  // The record is updated first because ShowSocietyLogo reads the logo id from it. Other
  // societies' logos change without any redraw.
  if (m_hWnd && dwSocietyID == m_dwSelectSocietyID) ShowSocietyLogo(dwSocietyID);
}

void CSocietyList::ShowSocietyInfo(DWORD dwSocietyID) {
  const tagSocietyInfo* stored = SearchSocietyInfo(dwSocietyID);
  // With no record stored, the card keeps what it showed before.
  if (!stored || !m_hWnd) return;
  const tagSocietyInfo info = *stored;
  // The ids are matched by position to the members of SocietyCardIds, so both orders have to stay
  // the same.
  ShowSocietyCard(info, {IDC_NAME, IDC_CHIEF, IDC_FOUNDER, IDC_MEMBERS, IDC_LEVEL, IDC_HONOUR, IDC_FUND, IDC_TROPHIES,
                         IDC_DECLARATION});
  ShowSocietyLogo(dwSocietyID);
}

void CSocietyList::ResetSocietyInfo() {
  if (!m_hWnd) return;
  // Walks the whole id range, so any control numbered between these two is emptied as well.
  for (UINT id = IDC_NAME; id <= IDC_DECLARATION; ++id) SetDlgItemText(id, TEXT(""));
  m_LogoView.SetSystemLogo(0);
}

CString CSocietyList::GetSocietyName(DWORD dwSocietyID) const {
  // Zero is also the own id of a user without a society, so it must not reach the comparison with
  // the window's id below.
  if (dwSocietyID == 0) return CString();
  if (const tagSocietyRankItem* item = m_SocietyListCtrl.SearchSocietyItem(dwSocietyID))
    return FixedText(item->szSocietyName, SOCIETY_NAME_LENGTH);
  // A society off the listed rows: the own one, or one whose details came.
  if (m_pDlgSociety && dwSocietyID == m_pDlgSociety->m_dwSocietyID)
    return FixedText(m_pDlgSociety->m_szSocietyName, SOCIETY_NAME_LENGTH);
  // Last resort, which finds societies whose details were stored earlier in the session of this
  // page.
  if (const tagSocietyInfo* info = SearchSocietyInfo(dwSocietyID))
    return FixedText(info->szSocietyName, SOCIETY_NAME_LENGTH);
  return CString();
}

bool CSocietyList::IsSocietyListed(DWORD dwSocietyID) const {
  return m_SocietyListCtrl.SearchSocietyItem(dwSocietyID) != nullptr;
}

int CSocietyList::ShowMessage(LPCTSTR text, UINT type, UINT seconds) {
  // Without the window the answer is 0, which is not IDYES, so a question counts as declined.
  return m_pDlgSociety ? m_pDlgSociety->ShowSocietyMessage(text, type, seconds) : 0;
}

void CSocietyList::OnSelectSociety(int row) {
  const tagSocietyRankItem* item = m_SocietyListCtrl.GetRowRecord(row);
  if (!item || !m_pDlgSociety) return;
  m_dwSelectSocietyID = item->dwSocietyID;
  CopyFixedText(m_szSocietyName, SOCIETY_NAME_LENGTH, FixedText(item->szSocietyName, SOCIETY_NAME_LENGTH));
  m_pDlgSociety->m_dwQuerySocietyID = m_dwSelectSocietyID;
  CopyFixedText(m_pDlgSociety->m_szQuerySocietyName, SOCIETY_NAME_LENGTH, FixedText(m_szSocietyName, SOCIETY_NAME_LENGTH));
  m_pDlgSociety->QuerySocietyInfo();
  // Hidden before ShowRoleButtons decides again; otherwise going from another society to the own
  // one would leave them visible.
  GetDlgItem(IDC_INVITE_EXCHANGE)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_INVITE_MERGE)->ShowWindow(SW_HIDE);
  if (HasOwnSociety()) {
    GetDlgItem(IDC_APPLY_JOIN)->ShowWindow(SW_HIDE);
    ShowRoleButtons();
  } else {
    GetDlgItem(IDC_APPLY_JOIN)->ShowWindow(SW_SHOW);
  }
}

void CSocietyList::OnSearch() {
  WCHAR text[SOCIETY_NAME_LENGTH] = {};
  GetDlgItemText(IDC_SEARCH_EDIT, text, SOCIETY_NAME_LENGTH);
  CopyFixedText(m_szSocietyName, SOCIETY_NAME_LENGTH, text);
  // Cleared even if the text proves too short, so applying or inviting afterwards asks the user to
  // choose a society first.
  m_dwSelectSocietyID = 0;
  // An empty text or a single character is refused; two characters are enough.
  if (CString(text).GetLength() < 2) {
    ShowMessage(TEXT("输入的社团名称过短！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  // Id 0 goes with the typed name, as the society's id is not known at this point.
  m_pDlgSociety->m_dwQuerySocietyID = 0;
  CopyFixedText(m_pDlgSociety->m_szQuerySocietyName, SOCIETY_NAME_LENGTH, text);
  m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_INFO);
}

void CSocietyList::OnApplyJoin() {
  if (HasOwnSociety()) {
    ShowMessage(TEXT("您已经是社团成员了！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
  } else if (m_dwSelectSocietyID == 0) {
    ShowMessage(TEXT("请先选择您要申请加入的社团！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
  } else {
    m_pDlgSociety->ApplyJoin();
  }
}

void CSocietyList::OnInviteExchange() {
  // HasOwnSociety comes first because it also proves the window pointer non-null before the role
  // is read.
  if (!HasOwnSociety() || m_pDlgSociety->m_cbSocietyRole == SOCIETY_ROLE_MEMBER) return;
  if (!IsOtherSocietySelected()) {
    ShowMessage(TEXT("请先选择您要邀请的社团！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  m_pDlgSociety->PrepareExchangeInvitation(m_dwSelectSocietyID);
}

void CSocietyList::OnInviteMerge() {
  // Stricter than the exchange invitation: a manager is turned away here, as only the chief may
  // propose a merge.
  if (!HasOwnSociety() || m_pDlgSociety->m_cbSocietyRole != SOCIETY_ROLE_CHIEF) return;
  if (!IsOtherSocietySelected()) {
    ShowMessage(TEXT("请先选择您要邀请合并的社团！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  if (ShowMessage(TEXT("邀请合并其他社团需要消耗1000社团基金! 您确实要发出邀请吗？"), MB_ICONQUESTION | MB_YESNO, 0) ==
      IDYES) {
    m_pDlgSociety->InviteMerge();
  }
}

void CSocietyList::OnCreateSociety() {
  if (HasOwnSociety()) {
    ShowMessage(TEXT("您已经是社团成员了！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  CDlgStringEdit nameEdit;
  nameEdit.InitInfo(TEXT("请输入新社团的名称"), SOCIETY_NAME_LENGTH - 1, false);
  // A result of 0 is the one that continues; any other ends the creation without a message.
  if (nameEdit.DoModal() != 0) return;
  CString name = nameEdit.GetString();
  // Stored before the check, so this field can hold a refused name, but CreateSociety is reached
  // only after every check has passed.
  CopyFixedText(m_szNewSocietyName, SOCIETY_NAME_LENGTH, name);
  if (LPCTSTR refusal = CheckSocietyName(name)) {
    ShowMessage(refusal, MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  CDlgStringEdit declarationEdit;
  declarationEdit.InitInfo(TEXT("请输入社团宣言"), SOCIETY_DECLARATION_LENGTH, false);
  if (declarationEdit.DoModal() != 0) return;
  CString declaration = declarationEdit.GetString();
  CopyFixedText(m_szNewDeclaration, SOCIETY_DECLARATION_LENGTH, declaration);
  // An empty declaration is allowed and skips the filter.
  if (!declaration.IsEmpty() && !CRichEditMessage::FilterChatString(declaration)) {
    ShowMessage(TEXT("社团描述中含有敏感字符,请重新输入！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  const CGlobalUserInfo* users = CGlobalUserInfo::GetInstance();
  // Without user data the silver counts as 0, which leads to the refusal below.
  const INT64 silver = users ? INT64(const_cast<CGlobalUserInfo*>(users)->GetGlobalUserData()->lSilver) : 0;
  CString text;
  // Having exactly the price is enough.
  if (silver < CDlgSociety::CREATE_SOCIETY_SILVER) {
    text.Format(TEXT("建立社团需要花费%d银两, 您的银两不足"), int(CDlgSociety::CREATE_SOCIETY_SILVER));
    ShowMessage(text, MB_ICONERROR, 0);
    return;
  }
  text.Format(TEXT("建立社团需要花费%d银两.您确定要建立吗？"), int(CDlgSociety::CREATE_SOCIETY_SILVER));
  if (ShowMessage(text, MB_ICONQUESTION | MB_YESNO, 0) == IDYES) m_pDlgSociety->CreateSociety();
}

BOOL CSocietyList::OnCommand(WPARAM wParam, LPARAM lParam) {
  // This test covers the handlers below, several of which use the window pointer without testing
  // it themselves.
  if (HIWORD(wParam) == BN_CLICKED && m_pDlgSociety) {
    switch (LOWORD(wParam)) {
      case IDC_SEARCH: OnSearch(); return TRUE;
      case IDC_APPLY_JOIN: OnApplyJoin(); return TRUE;
      case IDC_INVITE_EXCHANGE: OnInviteExchange(); return TRUE;
      case IDC_INVITE_MERGE: OnInviteMerge(); return TRUE;
      case IDC_CREATE: OnCreateSociety(); return TRUE;
      default: break;
    }
  }
  return CSocietyItem::OnCommand(wParam, lParam);
}

BOOL CSocietyList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_SOCIETY_LIST && header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    const UINT wanted = LVIS_SELECTED | LVIS_FOCUSED;
    // Reacts once, when a row first has both flags: gaining selection alone does nothing, gaining
    // focus after it triggers the query, and later changes that keep both are ignored.
    if ((change->uNewState & wanted) == wanted && (change->uOldState & wanted) != wanted) OnSelectSociety(change->iItem);
  }
  return CSocietyItem::OnNotify(wParam, lParam, result);
}

BOOL CSocietyList::OnEraseBkgnd(CDC* dc) {
  ErasePanelBackground(dc, PANEL_BOTTOM);
  return TRUE;
}

HBRUSH CSocietyList::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) { return PanelControlColor(dc, ctlColor); }
