/*
 * Runs the mailbox window and its requests to the logon server over one mission. A user action
 * fills the member buffers, stores a request code and activates the mission; OnMissionConnected
 * then builds the packet from those members, and OnMissionData hands the answer to the handler for
 * its sub command. Because the packet is built only after the link is up, the members must be set
 * before ActivateRequest and left alone until then. The list and the mail fields share one area of
 * the window, so the views are switched by showing one and hiding the other. The window is hidden
 * rather than destroyed when closed.
 */
#include "lobby/services/CDlgMail.h"

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/IServiceHost.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "protocol/GameListRecords.h"

namespace {

constexpr int MAIL_WIDTH = 720;
constexpr int MAIL_HEIGHT = 566;
constexpr UINT IDB_MAIL_CLOSE = 393;
constexpr UINT BOX_SECONDS = 30;

const UINT kListButtons[] = {IDC_MAIL_FETCH, IDC_MAIL_WRITE, IDC_MAIL_DELETE_ALL, IDC_MAIL_DELETE};
// Left to right order of the button row. RectifyControl steps 80 pixels from 60, so the seventh
// button starts at 540 and ends at 600.
const UINT kRowButtons[] = {IDC_MAIL_FETCH, IDC_MAIL_WRITE, IDC_MAIL_DELETE_ALL, IDC_MAIL_DELETE,
                            IDC_MAIL_ANSWER, IDC_MAIL_SEND, IDC_MAIL_BACK};

template <class T>
T ReadMailRecord(const BYTE* data) {
  // Copies the bytes out instead of casting, since packet data need not be aligned for T. The
  // caller must have checked that sizeof(T) bytes are there.
  T record;
  std::memcpy(&record, data, sizeof record);
  return record;
}

CString EditText(const CWnd& edit) {
  CString text;
  edit.GetWindowText(text);
  return text;
}

}  // namespace

// The dialog is its own mission item; registering it here lets every later request name this
// object to the manager.
CDlgMail::CDlgMail() : CSkinDialog(IDD_DLG_MAIL) { m_MissionManager.InsertMissionItem(this); }

CDlgMail::~CDlgMail() {
  // Done in this body while the control members still exist; they are destroyed after it.
  if (m_hWnd != nullptr)
    DestroyWindow();
}

void CDlgMail::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_MAIL_CLOSE, m_btClose);
  DDX_Control(dx, IDC_MAIL_FETCH, m_btFetch);
  DDX_Control(dx, IDC_MAIL_WRITE, m_btWrite);
  DDX_Control(dx, IDC_MAIL_DELETE_ALL, m_btDeleteAll);
  DDX_Control(dx, IDC_MAIL_ANSWER, m_btAnswer);
  DDX_Control(dx, IDC_MAIL_SEND, m_btSend);
  DDX_Control(dx, IDC_MAIL_DELETE, m_btDelete);
  DDX_Control(dx, IDC_MAIL_BACK, m_btBack);
  DDX_Control(dx, IDC_MAIL_SUBJECT, m_SubjectEdit);
  DDX_Control(dx, IDC_MAIL_SENDER, m_SenderEdit);
  DDX_Control(dx, IDC_MAIL_RECEIVER, m_ReceiverEdit);
  DDX_Control(dx, IDC_MAIL_BODY, m_BodyEdit);
  DDX_Control(dx, IDC_MAIL_SUBJECT_LABEL, m_SubjectLabel);
  DDX_Control(dx, IDC_MAIL_SENDER_LABEL, m_SenderLabel);
  DDX_Control(dx, IDC_MAIL_RECEIVER_LABEL, m_ReceiverLabel);
  DDX_Control(dx, IDC_MAIL_LIST, m_MailListCtrl);
}

BOOL CDlgMail::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ShowCloseButton(false);
  SetWindowPos(nullptr, 0, 0, MAIL_WIDTH, MAIL_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"Kestri消息");
  // The image has to be set before RectifyControl, which places the button by its cell size.
  m_btClose.SetButtonImage(IDB_MAIL_CLOSE, AfxGetResourceHandle(), true);
  m_SubjectEdit.LimitText(MAIL_SUBJECT_LENGTH - 1);
  m_SenderEdit.LimitText(MAIL_NAME_LENGTH - 1);
  m_ReceiverEdit.LimitText(MAIL_NAME_LENGTH - 1);
  CRect client;
  // Measured after SetWindowPos, so the layout uses the final client width.
  GetClientRect(&client);
  RectifyControl(client.Width());
  TakeOwnUser();
  ShowListView();
  return TRUE;
}

// Lays out all views at once for a client width of cx. At 720 the edits are 620 wide and end at
// 700, which keeps a margin of 20. The body (from 150) and the list (from 100) both end at 516 and
// overlap; ShowMailFields keeps them from being visible together.
void CDlgMail::RectifyControl(int cx) {
  const UINT flags = SWP_NOZORDER;
  const CSize closeSize = m_btClose.GetCellSize();
  m_btClose.SetWindowPos(nullptr, cx - closeSize.cx - 15, 10, 0, 0, SWP_NOSIZE | flags);
  int x = 60;
  for (UINT id : kRowButtons) {
    GetDlgItem(int(id))->SetWindowPos(nullptr, x, 50, 60, 20, flags);
    x += 80;
  }
  m_SubjectLabel.SetWindowPos(nullptr, 20, 82, 40, 18, flags);
  m_SenderLabel.SetWindowPos(nullptr, 20, 102, 40, 18, flags);
  m_ReceiverLabel.SetWindowPos(nullptr, 20, 122, 40, 18, flags);
  m_SubjectEdit.SetWindowPos(nullptr, 80, 80, cx - 100, 18, flags);
  m_SenderEdit.SetWindowPos(nullptr, 80, 100, cx - 100, 18, flags);
  m_ReceiverEdit.SetWindowPos(nullptr, 80, 120, cx - 100, 18, flags);
  m_BodyEdit.SetWindowPos(nullptr, 20, 150, cx - 40, 366, flags);
  m_MailListCtrl.SetWindowPos(nullptr, 20, 100, cx - 40, 416, flags);
}

BOOL CDlgMail::PreTranslateMessage(MSG* msg) {
  if (DeliverDialogKeys(msg, true))
    return TRUE;
  return CSkinDialog::PreTranslateMessage(msg);
}

// Does not call the base, which would end the dialog; the window stays alive for the next showing.
// The close button comes here too.
void CDlgMail::OnOK() {
  ShowWindow(SW_HIDE);
  ResetMailView();
}

// The views.

void CDlgMail::TakeOwnUser() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  const tagGlobalUserData* user = info != nullptr ? info->GetGlobalUserData() : nullptr;
  // With nobody logged on, the id is 0 and the name all zeros. The copy reads the full size of the
  // member, so the source name must be at least that long.
  m_dwOwnUserID = user != nullptr ? user->dwUserID : 0;
  if (user != nullptr)
    std::memcpy(m_szOwnNickName, user->szNickName, sizeof m_szOwnNickName);
  else
    std::memset(m_szOwnNickName, 0, sizeof m_szOwnNickName);
}

void CDlgMail::ShowButtons(std::initializer_list<UINT> shown, std::initializer_list<UINT> hidden) {
  // ResetMailView is public and may run before the window is created, when there are no controls
  // to look up. The other view helpers test for this too.
  if (m_hWnd == nullptr)
    return;
  for (UINT id : shown)
    GetDlgItem(int(id))->ShowWindow(SW_SHOW);
  for (UINT id : hidden)
    GetDlgItem(int(id))->ShowWindow(SW_HIDE);
}

void CDlgMail::EnableButton(UINT id, bool enabled) {
  if (m_hWnd != nullptr)
    GetDlgItem(int(id))->EnableWindow(enabled ? TRUE : FALSE);
}

void CDlgMail::ClearEdits() {
  if (m_hWnd == nullptr)
    return;
  m_SubjectEdit.SetWindowText(u"");
  m_SenderEdit.SetWindowText(u"");
  m_ReceiverEdit.SetWindowText(u"");
  m_BodyEdit.SetWindowText(u"");
}

void CDlgMail::ShowMailFields(bool shown) {
  if (m_hWnd == nullptr)
    return;
  const int show = shown ? SW_SHOW : SW_HIDE;
  for (CWnd* field : std::initializer_list<CWnd*>{&m_SubjectLabel, &m_SenderLabel, &m_ReceiverLabel, &m_SubjectEdit,
                                                 &m_SenderEdit, &m_ReceiverEdit, &m_BodyEdit})
    field->ShowWindow(show);
  m_MailListCtrl.ShowWindow(shown ? SW_HIDE : SW_SHOW);
}

// Switches the view without touching the rows or the selected mail id, so going back from a mail
// needs no new request. It also enables the delete buttons again, which OpenCompose disables.
void CDlgMail::ShowListView() {
  ShowButtons({IDC_MAIL_FETCH, IDC_MAIL_WRITE, IDC_MAIL_DELETE_ALL, IDC_MAIL_DELETE},
              {IDC_MAIL_ANSWER, IDC_MAIL_SEND, IDC_MAIL_BACK});
  ShowMailFields(false);
  ClearEdits();
  EnableButton(IDC_MAIL_SEND, false);
  EnableButton(IDC_MAIL_DELETE, true);
  EnableButton(IDC_MAIL_DELETE_ALL, true);
}

// Forgets rows, selection and names, but keeps the own user id and the record of the unread
// notice. It does not swap the fields for the list; on the refresh and delete-all paths
// ShowListView follows and does so.
void CDlgMail::ResetMailView() {
  ShowButtons({IDC_MAIL_FETCH, IDC_MAIL_WRITE, IDC_MAIL_DELETE_ALL, IDC_MAIL_DELETE},
              {IDC_MAIL_ANSWER, IDC_MAIL_SEND, IDC_MAIL_BACK});
  ClearEdits();
  if (m_MailListCtrl.m_hWnd != nullptr)
    m_MailListCtrl.DeleteAllDataItems();
  m_dwSelectedMailID = 0;
  std::memset(m_szSender, 0, sizeof m_szSender);
  std::memset(m_szReceiver, 0, sizeof m_szReceiver);
}

void CDlgMail::QueryMailList() {
  ShowListView();
  // The list is requested by nickname, so the account is read again before the request in case
  // another one has logged on.
  TakeOwnUser();
  ActivateRequest(SUB_GP_MAIL_LIST);
}

void CDlgMail::RefreshMailBox() {
  if (m_hWnd == nullptr)
    return;
  ResetMailView();
  QueryMailList();
}

// Actions.

BOOL CDlgMail::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_MAIL_CLOSE:
      OnOK();
      return TRUE;
    case IDC_MAIL_FETCH:
      QueryMailList();
      return TRUE;
    case IDC_MAIL_WRITE:
      OnWriteMail();
      return TRUE;
    case IDC_MAIL_DELETE_ALL:
      OnDeleteAllMail();
      return TRUE;
    case IDC_MAIL_DELETE:
      OnDeleteMail();
      return TRUE;
    case IDC_MAIL_ANSWER:
      OnAnswerMail();
      return TRUE;
    case IDC_MAIL_SEND:
      OnSendMail();
      return TRUE;
    case IDC_MAIL_BACK:
      ShowListView();
      return TRUE;
    default:
      return CSkinDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDlgMail::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr || header->idFrom != IDC_MAIL_LIST)
    return CSkinDialog::OnNotify(wParam, lParam, result);
  if (header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // The exact match takes a row that gains selection and focus together; a row losing its
    // selection or gaining focus alone leaves the selected id as it was.
    if (change->uNewState == (LVIS_SELECTED | LVIS_FOCUSED)) {
      if (const tagMailListItem* item = m_MailListCtrl.GetRowRecord(change->iItem)) {
        m_dwSelectedMailID = item->dwMailID;
        m_MailListCtrl.SetItemState(change->iItem, LVIS_SELECTED, LVIS_SELECTED);
      }
    }
    *result = 0;
    return TRUE;
  }
  if (header->code == NM_DBLCLK) {
    OnOpenMail(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    *result = 0;
    return TRUE;
  }
  return CSkinDialog::OnNotify(wParam, lParam, result);
}

// Starts reading a mail: the buttons change now, but the list stays visible until OnMailRead
// receives the text and shows the fields. A row without a record is ignored.
void CDlgMail::OnOpenMail(int row) {
  const tagMailListItem* item = m_MailListCtrl.GetRowRecord(row);
  if (item == nullptr)
    return;
  // A copy, so the lines after the request do not depend on the list still holding this row.
  const tagMailListItem head = *item;
  // Must be set before the request, as OnMissionConnected sends this id.
  m_dwSelectedMailID = head.dwMailID;
  ActivateRequest(SUB_GP_MAIL_READ);
  m_MailListCtrl.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  ShowButtons({IDC_MAIL_DELETE, IDC_MAIL_SEND, IDC_MAIL_BACK}, {IDC_MAIL_FETCH, IDC_MAIL_WRITE, IDC_MAIL_DELETE_ALL});
  // Answering is offered for mail of the player kind and for no other.
  if (head.cbMailKind == MAIL_KIND_PLAYER)
    ShowButtons({IDC_MAIL_ANSWER}, {});
  else
    ShowButtons({}, {IDC_MAIL_ANSWER});
  EnableButton(IDC_MAIL_SEND, false);
  // Kept for OnAnswerMail, which takes the receiver and the subject of the answer from these
  // buffers.
  std::memcpy(m_szSubject, head.szSubject, sizeof m_szSubject);
  std::memcpy(m_szSender, head.szSender, sizeof m_szSender);
  std::memcpy(m_szReceiver, head.szReceiver, sizeof m_szReceiver);
}

void CDlgMail::OpenCompose(const CString& receiver, const CString& subject) {
  ShowButtons({IDC_MAIL_SEND, IDC_MAIL_BACK},
              {IDC_MAIL_FETCH, IDC_MAIL_WRITE, IDC_MAIL_DELETE_ALL, IDC_MAIL_DELETE, IDC_MAIL_ANSWER});
  TakeOwnUser();
  ShowMailFields(true);
  // For display: the send request identifies the sender by user id, not by this text.
  m_SenderEdit.SetWindowText(FixedText(m_szOwnNickName, MAIL_NAME_LENGTH));
  m_ReceiverEdit.SetWindowText(receiver);
  m_SubjectEdit.SetWindowText(subject);
  m_BodyEdit.SetWindowText(u"");
  EnableButton(IDC_MAIL_SEND, true);
  EnableButton(IDC_MAIL_DELETE, false);
  EnableButton(IDC_MAIL_DELETE_ALL, false);
}

void CDlgMail::OnWriteMail() { OpenCompose(CString(), CString()); }

void CDlgMail::OnAnswerMail() {
  // The old sender becomes the receiver, and "Hi" becomes "Re:Hi"; answering that gives
  // "Re:Re:Hi". A subject grown too long is cut in OnSendMail.
  OpenCompose(FixedText(m_szSender, MAIL_NAME_LENGTH), CString(u"Re:") + FixedText(m_szSubject, MAIL_SUBJECT_LENGTH));
}

// Checks, cuts, filters and stores the mail in that order, and returns at the first failure with
// the edits untouched. Lengths count UTF-16 units, so a single character is refused and two are
// enough.
void CDlgMail::OnSendMail() {
  CString receiver = EditText(m_ReceiverEdit);
  CString subject = EditText(m_SubjectEdit);
  CString body = EditText(m_BodyEdit);
  if (receiver.GetLength() < 2) {
    ShowMailMessage(u"请输入正确的收件人!", MB_ICONERROR, BOX_SECONDS);
    return;
  }
  if (subject.GetLength() < 2) {
    ShowMailMessage(u"请输入正确的邮件主题!", MB_ICONERROR, BOX_SECONDS);
    return;
  }
  if (body.GetLength() < 2) {
    ShowMailMessage(u"邮件正文过短!", MB_ICONERROR, BOX_SECONDS);
    return;
  }
  // The cut is needed although the edits have limits: an edit's limit restrains typing, not text
  // put in by SetWindowText, and the body has no limit set here. One place is left for the
  // terminator.
  receiver = receiver.Left(MAIL_NAME_LENGTH - 1);
  subject = subject.Left(MAIL_SUBJECT_LENGTH - 1);
  body = body.Left(MAIL_BODY_LENGTH - 1);
  // The filter gets the text after the cut, so it judges what would be sent.
  if (!CRichEditMessage::FilterChatString(subject)) {
    ShowMailMessage(u"邮件标题中含有敏感字符,请重新输入！", MB_ICONERROR, BOX_SECONDS);
    return;
  }
  if (!CRichEditMessage::FilterChatString(body)) {
    ShowMailMessage(u"邮件正文中含有敏感字符,请重新输入！", MB_ICONERROR, BOX_SECONDS);
    return;
  }
  CopyFixedText(m_szReceiver, MAIL_NAME_LENGTH, receiver);
  CopyFixedText(m_szSubject, MAIL_SUBJECT_LENGTH, subject);
  CopyFixedText(m_szBody, MAIL_BODY_LENGTH, body);
  // Blocks a second press while the request is under way. ReopenRefusedSend enables the button
  // again on failure; after success it stays disabled.
  EnableButton(IDC_MAIL_SEND, false);
  ActivateRequest(SUB_GP_MAIL_SEND);
}

void CDlgMail::OnDeleteMail() {
  TakeOwnUser();
  // An id of 0 means that no mail is selected.
  if (m_dwSelectedMailID != 0)
    ActivateRequest(SUB_GP_MAIL_DELETE);
}

void CDlgMail::OnDeleteAllMail() {
  TakeOwnUser();
  // An empty list needs neither the question nor a request.
  if (m_MailListCtrl.GetItemCount() == 0)
    return;
  if (ShowMailMessage(u"你确定要删除全部邮件吗？", MB_ICONQUESTION | MB_YESNO, 0) == IDYES)
    ActivateRequest(SUB_GP_MAIL_DELETE_ALL);
}

int CDlgMail::ShowMailMessage(LPCTSTR text, UINT type, UINT seconds) {
  return ServiceMission::ShowBox(this, text, type, seconds);
}

// The mission.

void CDlgMail::ActivateRequest(WORD requestCode) {
  m_wRequestCode = requestCode;
  ServiceMission::Activate(m_MissionManager, this);
}

void CDlgMail::ConcludeMission() { m_MissionManager.ConcludeMissionItem(this, false); }

void CDlgMail::ReopenRefusedSend() {
  if (m_wRequestCode == SUB_GP_MAIL_SEND) EnableButton(IDC_MAIL_SEND, true);
}

bool CDlgMail::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // The user is told, and Send enabled again, only when the manager refuses another activation.
    if (!m_MissionManager.AvtiveMissionItem(this, true)) {
      ReopenRefusedSend();
      ShowMailMessage(u"连接服务器超时，邮件查询失败，请稍后再次重试！", MB_ICONERROR, BOX_SECONDS);
    }
    return true;
  }
  // The key differs by request: the list goes by nickname, reading and deleting one mail by mail
  // id, and deleting all by user id.
  switch (m_wRequestCode) {
    case SUB_GP_MAIL_LIST:
      m_MissionManager.SendData(MDM_GP_MAIL, SUB_GP_MAIL_LIST, m_szOwnNickName, sizeof m_szOwnNickName);
      break;
    case SUB_GP_MAIL_READ:
    case SUB_GP_MAIL_DELETE:
      m_MissionManager.SendData(MDM_GP_MAIL, m_wRequestCode, &m_dwSelectedMailID, sizeof m_dwSelectedMailID);
      break;
    case SUB_GP_MAIL_SEND: {
      // Zeroed first, then filled by the sizes of the request's own fields, so the member buffers
      // must be at least as long as those fields.
      tagMailSendRequest request{};
      request.dwUserID = m_dwOwnUserID;
      std::memcpy(request.szReceiver, m_szReceiver, sizeof request.szReceiver);
      std::memcpy(request.szSubject, m_szSubject, sizeof request.szSubject);
      std::memcpy(request.szBody, m_szBody, sizeof request.szBody);
      m_MissionManager.SendData(MDM_GP_MAIL, SUB_GP_MAIL_SEND, &request, sizeof request);
      break;
    }
    case SUB_GP_MAIL_DELETE_ALL:
      m_MissionManager.SendData(MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL, &m_dwOwnUserID, sizeof m_dwOwnUserID);
      break;
    default:
      break;
  }
  return true;
}

bool CDlgMail::OnMissionClosed(BYTE cbShutReason) {
  // A close after a concluded mission is the normal end and stays silent; other reasons try to
  // activate again before the broken link is reported.
  if (cbShutReason != MISSION_CLOSED_CONCLUDE && !m_MissionManager.AvtiveMissionItem(this, true)) {
    ReopenRefusedSend();
    ServiceMission::ShowLinkBroken(*this, &CDlgMail::ShowMailMessage);
  }
  return true;
}

bool CDlgMail::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  // The low word is the main command and the high word the sub command. Packets of another main
  // command are accepted and ignored; false is returned for malformed ones.
  if (LOWORD(dwCommand) != MDM_GP_MAIL)
    return true;
  const BYTE* data = static_cast<const BYTE*>(pData);
  if (wDataSize > 0 && data == nullptr)
    return false;
  switch (HIWORD(dwCommand)) {
    case SUB_GP_MAIL_LIST:
      return OnMailList(data, wDataSize);
    case SUB_GP_MAIL_READ:
      return OnMailRead(data, wDataSize);
    case SUB_GP_MAIL_SEND:
      // The mission is concluded before the box opens, so the link does not wait for the user to
      // dismiss it.
      ConcludeMission();
      ShowMailMessage(u"发送邮件成功!", MB_ICONINFORMATION, BOX_SECONDS);
      EnableButton(IDC_MAIL_SEND, false);
      return true;
    case SUB_GP_MAIL_DELETE:
      return OnMailDeleted(data, wDataSize);
    case SUB_GP_MAIL_DELETE_ALL:
      ResetMailView();
      AfterDelete(u"全部删除成功!");
      return true;
    case SUB_GP_MAIL_FAILURE:
      return OnMailFailure(data, wDataSize);
    default:
      return true;
  }
}

bool CDlgMail::OnMailList(const BYTE* data, WORD size) {
  // The size must be a whole number of records. One packet is taken as the complete list: it
  // replaces the rows and ends the mission.
  if (size % sizeof(tagMailListItem) != 0)
    return false;
  m_MailListCtrl.DeleteAllDataItems();
  // An empty mailbox is a whole answer: the link is not left waiting.
  if (size == 0) {
    ConcludeMission();
    return true;
  }
  bool unread = false;
  for (WORD offset = 0; offset < size; offset += sizeof(tagMailListItem)) {
    const tagMailListItem item = ReadMailRecord<tagMailListItem>(data + offset);
    m_MailListCtrl.InsertMailItem(item);
    unread = unread || item.cbReadFlag == 0;
  }
  // One notice per account: once posted for user 7, another fetch by 7 posts nothing, while a
  // fetch by user 9 does. The account is marked even when no main window is open.
  if (unread && !IsUnreadNoticed()) {
    m_dwUnreadNoticedUserID = m_dwOwnUserID;
    if (CWnd* main = IServiceHost::GetOpenHostWindow())
      main->PostMessage(WM_NEW_MAIL_NOTIFY, 0, 0);
  }
  ConcludeMission();
  return true;
}

bool CDlgMail::OnMailRead(const BYTE* data, WORD size) {
  if (size < MAIL_READ_SIZE)
    return false;
  const tagMailListItem head = ReadMailRecord<tagMailListItem>(data);
  m_MailListCtrl.SetMailRead(head.dwMailID);
  ShowMailFields(true);
  m_SenderEdit.SetWindowText(FixedText(head.szSender, MAIL_NAME_LENGTH));
  m_ReceiverEdit.SetWindowText(FixedText(head.szReceiver, MAIL_NAME_LENGTH));
  m_SubjectEdit.SetWindowText(FixedText(head.szSubject, MAIL_SUBJECT_LENGTH));
  // The body follows the list record directly in the packet, hence the offset of sizeof head.
  m_BodyEdit.SetWindowText(FixedText(reinterpret_cast<const WCHAR*>(data + sizeof head), MAIL_BODY_LENGTH));
  ConcludeMission();
  return true;
}

bool CDlgMail::OnMailDeleted(const BYTE* data, WORD size) {
  if (size < sizeof(DWORD))
    return false;
  // The row is found by the id in the answer, not by the selection, which may have moved since the
  // request.
  m_MailListCtrl.DeleteMailItem(ReadMailRecord<DWORD>(data));
  AfterDelete(u"删除成功!");
  return true;
}

void CDlgMail::AfterDelete(LPCTSTR text) {
  // Cleared before the box, so Delete has no target until another row is chosen.
  m_dwSelectedMailID = 0;
  ShowMailMessage(text, MB_ICONINFORMATION, BOX_SECONDS);
  ShowListView();
  std::memset(m_szSender, 0, sizeof m_szSender);
  std::memset(m_szReceiver, 0, sizeof m_szReceiver);
  ConcludeMission();
}

bool CDlgMail::OnMailFailure(const BYTE* data, WORD size) {
  if (size < sizeof(DWORD))
    return false;
  ConcludeMission();
  ReopenRefusedSend();
  // The text starts after the leading DWORD. A packet of 24 bytes gives (24 - 4) / 2 = 10
  // characters; one of 4 bytes gives an empty text and the general message.
  const CString text = FixedText(reinterpret_cast<const WCHAR*>(data + sizeof(DWORD)), (size - sizeof(DWORD)) / 2);
  if (text.IsEmpty())
    ShowMailMessage(u"查询失败!", MB_ICONINFORMATION, BOX_SECONDS);
  else
    ShowMailMessage(text, MB_ICONERROR, BOX_SECONDS);
  return true;
}
