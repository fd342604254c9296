/*
 * Runs the page of the user's own society, from showing its record to sending the actions of its
 * members. The society window holds the society id and the role, and the page reads both from
 * there at each use. A click on a list row notes the chosen person and opens a menu; the menu
 * command then returns through OnCommand. Handlers that need input ask for it, put it in the
 * public request fields and only then call the window, so a field must be filled before its
 * request starts. UpdateItemView shows or hides the controls by membership and role.
 */
#include "lobby/services/CSocietyMine.h"

#include <iterator>

#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/SocietyMineControls.h"
#include "lobby/services/SocietyNameCheck.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

namespace {

using namespace SocietyMineControl;

constexpr int PANEL_BOTTOM = 280;

// Institute ids count from 1, so id 1 is the first name and id 13 the last; the order here must
// follow the ids.
constexpr const WCHAR* kInstituteNames[] = {
    TEXT("岳麓棋院"), TEXT("白鹿洞棋院"), TEXT("应天棋院"), TEXT("嵩阳棋院"), TEXT("岭南棋院"),
    TEXT("徂徕棋院"), TEXT("华山棋院"),   TEXT("蜀山棋院"), TEXT("长白棋院"), TEXT("丽江棋院"),
    TEXT("京城棋院"), TEXT("东林棋院"),   TEXT("宝岛棋院"),
};

}  // namespace

CSocietyMine::CSocietyMine() : CSocietyItem(IDD_SOCIETY_MINE) { m_cbIconIndex = 1; }

CSocietyMine::~CSocietyMine() = default;

void CSocietyMine::DoDataExchange(CDataExchange* dx) {
  CSocietyItem::DoDataExchange(dx);
  DDX_Control(dx, IDC_MEMBER_LIST, m_MemberListCtrl);
  DDX_Control(dx, IDC_APPLY_LIST, m_ApplyListCtrl);
  DDX_Control(dx, IDC_FUND_LIST, m_FundListCtrl);
  DDX_Control(dx, IDC_LOGO, m_LogoView);
}

BOOL CSocietyMine::OnInitDialog() {
  CSocietyItem::OnInitDialog();
  m_LogoView.SetSystemLogo(0);
  // One character less than the arrays hold, which leaves room for the closing null when
  // OnNoticeToggle reads the fields back.
  SendDlgItemMessage(IDC_DECLARATION, EM_LIMITTEXT, SOCIETY_DECLARATION_LENGTH - 1);
  SendDlgItemMessage(IDC_NOTICE, EM_LIMITTEXT, SOCIETY_NOTICE_LENGTH - 1);
  const tagGlobalUserData* user = ServiceMission::OwnUser();
  // Makes the own society the window's current query, but only when both its id and its name are
  // known, so the two fields change together.
  if (m_pDlgSociety && user && user->dwSocietyID != 0 && user->szSocietyName[0] != 0) {
    m_pDlgSociety->m_dwQuerySocietyID = user->dwSocietyID;
    CopyFixedText(m_pDlgSociety->m_szQuerySocietyName, SOCIETY_NAME_LENGTH,
                  FixedText(user->szSocietyName, SOCIETY_NAME_LENGTH));
  }
  ShowList(IDC_MEMBER_LIST);
  return TRUE;
}

// Gives 0 while no window is set.
BYTE CSocietyMine::OwnRole() const { return m_pDlgSociety ? m_pDlgSociety->m_cbSocietyRole : 0; }

// Asks for the society record anew. A user without a society causes no request, and the result is
// true all the same.
bool CSocietyMine::QueryItemData() {
  const tagGlobalUserData* user = ServiceMission::OwnUser();
  if (m_pDlgSociety && user && user->dwSocietyID != 0) {
    m_pDlgSociety->m_dwQuerySocietyID = user->dwSocietyID;
    m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_INFO);
  }
  return true;
}

// Leaves at most one of the three lists visible; an id that is none of them hides all three.
void CSocietyMine::ShowList(int listID) {
  for (int id : {IDC_MEMBER_LIST, IDC_APPLY_LIST, IDC_FUND_LIST}) {
    if (CWnd* list = GetDlgItem(id)) list->ShowWindow(id == listID ? SW_SHOW : SW_HIDE);
  }
}

void CSocietyMine::ShowControls(std::initializer_list<UINT> ids, bool shown) {
  for (UINT id : ids) {
    if (CWnd* control = GetDlgItem(int(id))) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

// Ids outside 1 to 13 give an empty text, 0 included, so the subtraction below cannot wrap around.
CString CSocietyMine::GetInstituteName(DWORD dwInstituteID) {
  return dwInstituteID >= 1 && dwInstituteID <= std::size(kInstituteNames) ? CString(kInstituteNames[dwInstituteID - 1])
                                                                            : CString();
}

// A seat comes before an application: a society that holds an institute shows that one and perhaps
// its challenger, and its application is mentioned only when it holds none. With neither the line
// is empty.
CString CSocietyMine::GetInstituteText() const {
  const tagSocietyInfo info = m_SocietyInfo;
  CString text;
  if (info.dwInstituteID != 0) {
    text = CString(TEXT("入  驻：【")) + GetInstituteName(info.dwInstituteID) + TEXT("】");
    // The challenger's name is looked up in the society list, so a challenger not listed there is
    // left out instead of showing a blank name.
    if (info.dwChallengerID != 0 && m_pDlgSociety && m_pDlgSociety->GetSocietyList().IsSocietyListed(info.dwChallengerID)) {
      text += CString(TEXT("     当前挑战者：【")) + m_pDlgSociety->GetSocietyList().GetSocietyName(info.dwChallengerID) +
              TEXT("】");
    }
  } else if (info.dwApplyInstituteID != 0) {
    text = CString(TEXT("当前本社团正申请入驻【")) + GetInstituteName(info.dwApplyInstituteID) +
           TEXT("】，请比赛选手做好准备。");
  }
  return text;
}

// Writes the stored record to the controls. The notice has a buffer of its own beside the record,
// so whoever changes it must update m_szNotice and not m_SocietyInfo.
void CSocietyMine::ShowPanel() {
  const tagSocietyInfo info = m_SocietyInfo;
  ShowSocietyCard(info, {IDC_NAME, IDC_CHIEF, IDC_FOUNDER, IDC_MEMBERS, IDC_LEVEL, IDC_HONOUR, IDC_FUND, IDC_TROPHIES,
                         IDC_DECLARATION});
  SetDlgItemText(IDC_NOTICE, FixedText(m_szNotice, SOCIETY_NOTICE_LENGTH));
  SetDlgItemText(IDC_INSTITUTE, GetInstituteText());
}

// Sets which controls are visible before it fills them. Without a society nearly everything is
// hidden and the method stops there; with one, the common buttons come first and then those that
// depend on the role.
bool CSocietyMine::UpdateItemView() {
  if (!m_hWnd || !m_pDlgSociety) return true;
  const std::initializer_list<UINT> values = {IDC_NAME, IDC_CHIEF, IDC_FOUNDER, IDC_MEMBERS, IDC_LEVEL, IDC_HONOUR, IDC_FUND, IDC_TROPHIES};
  if (m_pDlgSociety->m_dwSocietyID == 0) {
    ShowControls({IDC_CHANGE_LOGO, IDC_MEMBER_LIST, IDC_APPLY_LIST, IDC_FUND_LIST, IDC_MEMBER_BUTTON, IDC_APPLY_BUTTON,
                  IDC_FUND_BUTTON, IDC_DONATE, IDC_QUIT, IDC_NOTICE_EDIT, IDC_RESIGN, IDC_UPGRADE, IDC_DISMISS,
                  IDC_RENAME, IDC_ACCEPT_MERGE, IDC_REFUSE_MERGE, IDC_MERGE_TEXT},
                 false);
    ShowControls(values, false);
    return true;
  }
  // Each refresh goes back to the member list, even when the applicants or the fund changes were
  // open.
  ShowList(IDC_MEMBER_LIST);
  ShowControls({IDC_MEMBER_BUTTON, IDC_APPLY_BUTTON, IDC_FUND_BUTTON, IDC_DONATE, IDC_QUIT}, true);
  ShowControls(values, true);
  switch (OwnRole()) {
    case SOCIETY_ROLE_MEMBER:
    case SOCIETY_ROLE_MANAGER:
      ShowControls({IDC_CHANGE_LOGO, IDC_UPGRADE, IDC_DISMISS, IDC_RENAME, IDC_ACCEPT_MERGE, IDC_REFUSE_MERGE,
                    IDC_MERGE_TEXT},
                   false);
      // Members and managers share the hidden controls above and differ only in these two, which a
      // manager gets and a plain member does not.
      ShowControls({IDC_NOTICE_EDIT, IDC_RESIGN}, OwnRole() == SOCIETY_ROLE_MANAGER);
      break;
    case SOCIETY_ROLE_CHIEF: {
      ShowControls({IDC_CHANGE_LOGO, IDC_UPGRADE, IDC_DISMISS, IDC_NOTICE_EDIT, IDC_RENAME}, true);
      // A chief has no resign button; he gives up the post through the transfer command of the
      // member menu.
      ShowControls({IDC_RESIGN}, false);
      // A merge society id other than 0 is the sign of an open invitation. Without one the text is
      // written empty, so an earlier inviter's name does not linger in the control.
      const bool invited = m_dwMergeSocietyID != 0;
      ShowControls({IDC_ACCEPT_MERGE, IDC_REFUSE_MERGE, IDC_MERGE_TEXT}, invited);
      CString text;
      if (invited) {
        text.Format(TEXT("[%s]邀请合并本社团."), m_pDlgSociety->GetSocietyList().GetSocietyName(m_dwMergeSocietyID).GetString());
      }
      SetDlgItemText(IDC_MERGE_TEXT, text);
      break;
    }
    default:
      break;
  }
  ShowPanel();
  return true;
}

// Clears the data and the controls together, so that the next ShowPanel cannot bring an old record
// back. It does nothing before the page has its window.
void CSocietyMine::ResetSocietyInfo() {
  if (!m_hWnd) return;
  m_SocietyInfo = {};
  m_szNotice[0] = 0;
  for (UINT id : {IDC_NAME, IDC_CHIEF, IDC_FOUNDER, IDC_MEMBERS, IDC_LEVEL, IDC_HONOUR, IDC_FUND, IDC_TROPHIES,
                  IDC_DECLARATION, IDC_NOTICE, IDC_INSTITUTE}) {
    SetDlgItemText(int(id), TEXT(""));
  }
  m_LogoView.SetSystemLogo(0);
  m_MemberListCtrl.DeleteAllDataItems();
  m_ApplyListCtrl.DeleteAllDataItems();
  m_FundListCtrl.DeleteAllDataItems();
}

void CSocietyMine::OnEventImageChanged() {
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

int CSocietyMine::ShowMessage(LPCTSTR text, UINT type, UINT seconds) {
  return m_pDlgSociety ? m_pDlgSociety->ShowSocietyMessage(text, type, seconds) : 0;
}

// Only Yes counts as consent. Without a society window ShowMessage gives 0, which is not IDYES, so
// the action does not go ahead.
bool CSocietyMine::Ask(LPCTSTR question) { return ShowMessage(question, MB_ICONQUESTION | MB_YESNO, 0) == IDYES; }

// Saves the row's user id, board and role before the menu opens, because the command comes back
// through OnCommand with nothing but its number. A row without a record saves 0 as the user id,
// and OnMenuCommand then ignores the member commands. The entries offered depend on the own role
// and on the role of the member clicked.
void CSocietyMine::OnMemberMenu(int row) {
  const tagSocietyMemberItem* item = m_MemberListCtrl.GetRowRecord(row);
  m_dwMemberID = item ? DWORD(item->dwUserID) : 0;
  m_cbChosenBoard = item ? BYTE(item->cbMatchBoard) : 0;
  m_cbChosenRole = item ? BYTE(item->cbRole) : 0;
  // Keeps the chief's transfer, role and expel entries off his own row.
  const bool other = m_dwMemberID != m_pDlgSociety->m_dwUserID;
  CSkinMenu menu;
  menu.CreatePopupMenu();
  const BYTE role = OwnRole();
  if (role == SOCIETY_ROLE_CHIEF) {
    menu.AppendMenu(IDM_SOCIETY_GRANT, TEXT("发放奖励"));
    menu.AppendSeparator();
  }
  if (role == SOCIETY_ROLE_CHIEF || role == SOCIETY_ROLE_MANAGER) {
    menu.AppendMenu(IDM_SOCIETY_SET_PLAYER, TEXT("设为社团比赛选手"));
    if (m_cbChosenBoard != 0) menu.AppendMenu(IDM_SOCIETY_NOT_PLAYER, TEXT("设为非比赛选手"));
  }
  if (role == SOCIETY_ROLE_CHIEF && other) {
    menu.AppendSeparator();
    menu.AppendMenu(IDM_SOCIETY_TRANSFER, TEXT("转让社长"));
    if (m_cbChosenRole == SOCIETY_ROLE_MEMBER) menu.AppendMenu(IDM_SOCIETY_SET_MANAGER, TEXT("设为管理员"));
    if (m_cbChosenRole == SOCIETY_ROLE_MANAGER) menu.AppendMenu(IDM_SOCIETY_SET_MEMBER, TEXT("设为成员"));
    // The chief is offered expulsion for plain members only, so a manager has to be made a member
    // first.
    if (m_cbChosenRole == SOCIETY_ROLE_MEMBER) menu.AppendMenu(IDM_SOCIETY_EXPEL, TEXT("开除成员"));
  } else if (role == SOCIETY_ROLE_MANAGER && m_cbChosenRole == SOCIETY_ROLE_MEMBER) {
    menu.AppendSeparator();
    menu.AppendMenu(IDM_SOCIETY_EXPEL, TEXT("开除成员"));
  }
  menu.TrackPopupMenu(this);
  menu.DestroyMenu();
}

// The applicant is noted even for a plain member, who then gets no menu. All other roles may
// approve or reject.
void CSocietyMine::OnApplicantMenu(int row) {
  const tagSocietyApplyItem* item = m_ApplyListCtrl.GetRowRecord(row);
  m_dwApplyUserID = item ? DWORD(item->dwUserID) : 0;
  if (OwnRole() == SOCIETY_ROLE_MEMBER) return;
  CSkinMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(IDM_SOCIETY_APPROVE, TEXT("批准申请"));
  menu.AppendMenu(IDM_SOCIETY_REJECT, TEXT("拒绝申请"));
  menu.TrackPopupMenu(this);
  menu.DestroyMenu();
}

// Leads through a grant from the society fund: the fund check, the question, the amount and the
// reason. GrantFund comes last because it needs the three grant fields filled.
void CSocietyMine::OnGrant() {
  const INT64 fund = m_SocietyInfo.lFund;
  if (fund < MINIMUM_GRANT) {
    ShowMessage(TEXT("社团基金不足1000银两，无法发放！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  CString question;
  // The doubled percent sign passes through Format and is shown as a single one: 5%.
  question.Format(TEXT("将社团基金发放给成员会扣除5%%手续费.您确定要发放吗？"));
  if (!Ask(question)) return;
  CDlgNumberEdit amount;
  amount.InitInfo(TEXT("请输入发放银两数目"), UINT(MINIMUM_GRANT), UINT(fund & 0xFFFFFFFF), UINT(MINIMUM_GRANT), false);
  const INT_PTR number = amount.DoModal();
  // Anything below 1000 ends the grant before a request field is touched.
  if (number < MINIMUM_GRANT) return;
  // The flag of the stand-in dialog hides the text typed; a reason is shown.
  CDlgStringEdit reason;
  reason.InitInfo(TEXT("请输入发放理由(必填)"), 31, false);
  reason.DoModal();
  CopyFixedText(m_szGrantReason, 32, reason.GetString());
  // The grant keeps its own copy of the member id, so a later click on another row, which changes
  // m_dwMemberID, does not change who was chosen for this grant.
  m_dwGrantMemberID = m_dwMemberID;
  m_lGrantAmount = INT64(number);
  m_pDlgSociety->GrantFund();
}

void CSocietyMine::OnMenuCommand(UINT id) {
  // Member commands need a chosen member. The two applicant commands are let through because they
  // go by m_dwApplyUserID, which is tested in their own cases.
  if (m_dwMemberID == 0 && id != IDM_SOCIETY_APPROVE && id != IDM_SOCIETY_REJECT) return;
  switch (id) {
    case IDM_SOCIETY_GRANT: OnGrant(); break;
    case IDM_SOCIETY_SET_PLAYER: {
      CDlgNumberEdit board;
      board.InitInfo(TEXT("请输入该选手的台次(1-8)"), 1, 8, 1, false);
      const INT_PTR number = board.DoModal();
      // Boards run from 1 to 8. A smaller result sends nothing, since board 0 has a meaning of its
      // own: the next case sends it to take a player off the team.
      if (number >= 1) {
        m_cbMatchBoard = BYTE(number);
        m_pDlgSociety->SetMatchPlayer();
      }
      break;
    }
    case IDM_SOCIETY_NOT_PLAYER:
      m_cbMatchBoard = 0;
      m_pDlgSociety->SetMatchPlayer();
      break;
    case IDM_SOCIETY_TRANSFER:
      if (Ask(TEXT("您确实要 [ 转让社长 ] 吗？"))) m_pDlgSociety->TransferChief();
      break;
    case IDM_SOCIETY_SET_MANAGER: m_pDlgSociety->SetManager(); break;
    case IDM_SOCIETY_SET_MEMBER: m_pDlgSociety->SetMember(); break;
    case IDM_SOCIETY_EXPEL:
      // The role is read after the answer, so the value that counts is the one held when the
      // question closes, not when the menu opened.
      if (Ask(TEXT("您确实要 [ 开除成员 ] 吗？")) && OwnRole() != SOCIETY_ROLE_MEMBER) m_pDlgSociety->ExpelMember();
      break;
    case IDM_SOCIETY_APPROVE:
      if (m_dwApplyUserID != 0) m_pDlgSociety->ApproveApply();
      break;
    case IDM_SOCIETY_REJECT:
      if (m_dwApplyUserID != 0) m_pDlgSociety->RejectApply();
      break;
    default: break;
  }
}

// Takes a donation between 1000 and the silver the user holds: with 900 a message ends it, with
// 5000 the dialog offers 1000 to 5000. Unknown user data counts as no silver. An amount below the
// minimum resets m_lDonation, so no earlier sum stays behind.
void CSocietyMine::OnDonate() {
  const tagGlobalUserData* user = ServiceMission::OwnUser();
  const INT64 silver = user ? INT64(user->lSilver) : 0;
  if (silver < MINIMUM_DONATION) {
    ShowMessage(TEXT("您的银两不足1000银两，无法捐献！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  CDlgNumberEdit amount;
  amount.InitInfo(TEXT("请输入捐献银两数目"), UINT(MINIMUM_DONATION), UINT(silver & 0xFFFFFFFF), UINT(MINIMUM_DONATION),
                  false);
  const INT_PTR number = amount.DoModal();
  if (number >= MINIMUM_DONATION) {
    m_lDonation = INT64(number);
    m_pDlgSociety->DonateSilver();
  } else {
    m_lDonation = 0;
  }
}

void CSocietyMine::OnQuit() {
  if (m_pDlgSociety->m_dwSocietyID == 0) return;
  // Whoever holds an office must lay it down first; only a plain member reaches the question.
  if (OwnRole() != SOCIETY_ROLE_MEMBER) {
    ShowMessage(TEXT("社团管理人员需要先辞职。"), MB_ICONERROR, 0);
  } else if (Ask(TEXT("你确定要 [ 退出社团 ] 吗？"))) {
    m_pDlgSociety->QuitSociety();
  }
}

// One button serves both steps. The first press unlocks the two fields and renames the button; the
// next one locks them, reads both texts, runs them through the chat filter and sends them.
void CSocietyMine::OnNoticeToggle() {
  if (!m_bEditingNotice) {
    SendDlgItemMessage(IDC_DECLARATION, EM_SETREADONLY, FALSE);
    SendDlgItemMessage(IDC_NOTICE, EM_SETREADONLY, FALSE);
    SetDlgItemText(IDC_NOTICE_EDIT, TEXT("结束编辑"));
    m_bEditingNotice = true;
    return;
  }
  SendDlgItemMessage(IDC_DECLARATION, EM_SETREADONLY, TRUE);
  SendDlgItemMessage(IDC_NOTICE, EM_SETREADONLY, TRUE);
  WCHAR declaration[SOCIETY_DECLARATION_LENGTH] = {};
  WCHAR notice[SOCIETY_NOTICE_LENGTH] = {};
  GetDlgItemText(IDC_DECLARATION, declaration, SOCIETY_DECLARATION_LENGTH);
  GetDlgItemText(IDC_NOTICE, notice, SOCIETY_NOTICE_LENGTH);
  CString declarationText(declaration), noticeText(notice);
  if (!CRichEditMessage::FilterChatString(declarationText)) {
    SetDlgItemText(IDC_DECLARATION, declarationText);
    ShowMessage(TEXT("社团描述中含有敏感字符,请重新输入！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  if (!CRichEditMessage::FilterChatString(noticeText)) {
    SetDlgItemText(IDC_NOTICE, noticeText);
    ShowMessage(TEXT("社团公告中含有敏感字符,请重新输入！"), MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  // Nothing is stored until both texts have passed, so a refused notice does not leave a new
  // declaration half saved. The declaration goes to two places: the request field and the record
  // that ShowPanel draws from.
  CopyFixedText(m_szDeclaration, SOCIETY_DECLARATION_LENGTH, declarationText);
  CopyFixedText(m_szNotice, SOCIETY_NOTICE_LENGTH, noticeText);
  CopyFixedText(m_SocietyInfo.szDeclaration, SOCIETY_DECLARATION_LENGTH, declarationText);
  SetDlgItemText(IDC_NOTICE_EDIT, TEXT("管理公告"));
  m_bEditingNotice = false;
  m_pDlgSociety->ModifyNotice();
}

void CSocietyMine::OnRename() {
  if (OwnRole() != SOCIETY_ROLE_CHIEF) return;
  if (!Ask(TEXT("社团更名需要消耗10000两社团基金和当前社团荣誉值的10%! 您确实要更改社团名称吗？"))) return;
  CDlgStringEdit edit;
  edit.InitInfo(TEXT("输入新的社团名称"), SOCIETY_NAME_LENGTH - 1, false);
  // A result of 0 is the accepted one here; any other leaves the name as it is.
  if (edit.DoModal() != 0) return;
  const CString name = edit.GetString();
  // The check returns the refusal text to show, or null when the name may be used.
  if (LPCTSTR refusal = CheckSocietyName(name)) {
    ShowMessage(refusal, MB_ICONERROR, CDlgSociety::MESSAGE_SECONDS);
    return;
  }
  CopyFixedText(m_szNewName, SOCIETY_NAME_LENGTH, name);
  m_pDlgSociety->RenameSociety();
}

void CSocietyMine::OnAcceptMerge() {
  if (OwnRole() != SOCIETY_ROLE_CHIEF || m_dwMergeSocietyID == 0) return;
  if (!Ask(TEXT("合并后您当前的社团将消失,所有成员加入对方的社团中! 您确实要接受合并邀请吗？"))) return;
  CDlgStringEdit edit;
  edit.InitInfo(TEXT("请提供您的游戏密码"), 33, true);
  if (edit.DoModal() != 0 || edit.GetString().IsEmpty()) return;
  // An MD5 digest written as hex has 32 digits, and the closing null makes 33. The request field
  // receives this digest and not the typed text.
  TCHAR digest[33] = {};
  CEncrypt::MD5Encrypt(edit.GetString().GetString(), digest);
  CopyFixedText(m_szPassword, 33, digest);
  m_pDlgSociety->AcceptMerge();
}

void CSocietyMine::OnChangeLogo() { m_pDlgSociety->EditCustomLogo(); }

BOOL CSocietyMine::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // From here on the window is known to be set, and the handlers below use m_pDlgSociety without
  // testing it again.
  if (!m_pDlgSociety) return CSocietyItem::OnCommand(wParam, lParam);
  // Relies on approve (32920) being the lowest menu id and grant (32931) the highest; a new
  // command must lie between them or the test must widen. The unassigned ids 32928 to 32930 also
  // come in here and end in the default case of OnMenuCommand.
  if (id >= IDM_SOCIETY_APPROVE && id <= IDM_SOCIETY_GRANT) {
    OnMenuCommand(id);
    return TRUE;
  }
  // Lets only button clicks through; other notices, such as a change in an edit field, go to the
  // base class.
  if (HIWORD(wParam) != BN_CLICKED) return CSocietyItem::OnCommand(wParam, lParam);
  switch (id) {
    // The list is shown at once with the rows it already has, and the request for new ones
    // follows.
    case IDC_MEMBER_BUTTON: ShowList(IDC_MEMBER_LIST); m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_MEMBERS); return TRUE;
    case IDC_APPLY_BUTTON: ShowList(IDC_APPLY_LIST); m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_APPLICANTS); return TRUE;
    case IDC_FUND_BUTTON: ShowList(IDC_FUND_LIST); m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_FUNDS); return TRUE;
    case IDC_DONATE: OnDonate(); return TRUE;
    case IDC_QUIT: OnQuit(); return TRUE;
    case IDC_RESIGN:
      if (OwnRole() >= 1 && OwnRole() <= 4 && Ask(TEXT("你确定要 [ 辞职 ] 吗？"))) m_pDlgSociety->ResignManager();
      return TRUE;
    case IDC_UPGRADE:
      if (Ask(TEXT("你确实要 [ 升级社团 ] 吗？"))) m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_UPGRADE);
      return TRUE;
    case IDC_DISMISS:
      if (Ask(TEXT("你确实要 [ 解散社团 ] 吗？"))) m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_DISMISS);
      return TRUE;
    case IDC_NOTICE_EDIT: OnNoticeToggle(); return TRUE;
    case IDC_RENAME: OnRename(); return TRUE;
    case IDC_ACCEPT_MERGE: OnAcceptMerge(); return TRUE;
    case IDC_REFUSE_MERGE:
      if (OwnRole() == SOCIETY_ROLE_CHIEF) m_pDlgSociety->StartRequest(SUB_GP_SOCIETY_REFUSE_MERGE);
      return TRUE;
    case IDC_CHANGE_LOGO: OnChangeLogo(); return TRUE;
    default: return CSocietyItem::OnCommand(wParam, lParam);
  }
}

BOOL CSocietyMine::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Testing the window here matters because OnMemberMenu reads through m_pDlgSociety unchecked.
  if (header && header->code == NM_CLICK && m_pDlgSociety) {
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    // A click beside the rows reports item -1 and opens no menu.
    if (header->idFrom == IDC_MEMBER_LIST && click->iItem >= 0) {
      OnMemberMenu(click->iItem);
      return TRUE;
    }
    if (header->idFrom == IDC_APPLY_LIST && click->iItem >= 0) {
      OnApplicantMenu(click->iItem);
      return TRUE;
    }
  }
  return CSocietyItem::OnNotify(wParam, lParam, result);
}

BOOL CSocietyMine::OnEraseBkgnd(CDC* dc) {
  ErasePanelBackground(dc, PANEL_BOTTOM);
  // TRUE tells Windows that the background is done, so it does not erase it again.
  return TRUE;
}

HBRUSH CSocietyMine::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) { return PanelControlColor(dc, ctlColor); }
