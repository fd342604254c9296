/*
 * Shows the own user's profile on a page and sends changes to it through a single mission item. A
 * button handler copies the input into members, then StartRequest notes the request code, locks
 * the controls and activates the mission. SendRequest builds the record from those members once
 * the connection stands. The same code later picks the failure texts and, in OnSuccessReply, the
 * fields copied into the own user's data. Code and members must therefore stay unchanged while a
 * request runs, which is why the buttons are locked until it ends.
 */
#include "lobby/shell/CDlgServiceIndividual.h"

#include <cstring>
#include <memory>

#include "game/NationList.h"
#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/ComboItemValue.h"
#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/CDlgStore.h"
#include "lobby/shell/CDlgCustomFace.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/cordwain/CUserItemElement.h"
#include "protocol/CPacketItemReader.h"
#include "protocol/CPacketItemWriter.h"

namespace {

constexpr UINT FAILURE_BOX_SECONDS = 30;
constexpr UINT REPLY_BOX_SECONDS = 60;
// Room for the reason that EfficacyNickName writes when it refuses a name.
constexpr WORD DESCRIBE_CHARS = 128;
// The controls locked during a request. Country, province and gender are not among them: their
// values are copied into members before the request starts, so changing them meanwhile does not
// alter what is sent.
constexpr int kControlIds[] = {CDlgServiceIndividual::IDC_ACCOUNTS,          CDlgServiceIndividual::IDC_NICKNAME,
                               CDlgServiceIndividual::IDC_UNDER_WRITE,       CDlgServiceIndividual::IDC_SECURITY_EMAIL,
                               CDlgServiceIndividual::IDC_CHANGE_FACE,       CDlgServiceIndividual::IDC_MODIFY_EMAIL,
                               CDlgServiceIndividual::IDC_MODIFY_INDIVIDUAL, CDlgServiceIndividual::IDC_MODIFY_NICKNAME};

// Stores the code as item data, so that an entry is identified by its code and not by its
// position, which can differ if the box sorts its entries.
void FillCodes(CSkinComboBoxList& box, const TCHAR* (*nameOf)(BYTE), BYTE count) {
  box.ResetContent();
  for (BYTE code = 0; code < count; ++code) {
    const int item = box.AddString(nameOf(code));
    box.SetItemData(item, DWORD_PTR(code));
  }
}


// Gets the main window's face interface in two steps, or null if there is no main window or a step
// fails. QueryInterface hands out an untyped pointer, so each result must be cast to exactly the
// interface that was asked for; another type could give a wrong address.
ICustomFaceEvent* MainWindowFaceEvents() {
  CPlatformFrame* frame = CPlatformFrame::GetInstance();
  if (frame == nullptr)
    return nullptr;
  auto* base = static_cast<IUnknownEx*>(frame->QueryInterface(IID_IUnknownEx, VER_IUnknownEx));
  if (base == nullptr)
    return nullptr;
  return static_cast<ICustomFaceEvent*>(base->QueryInterface(IID_ICustomFaceEvent, VER_IUnknownEx));
}

}  // namespace

CDlgServiceIndividual::CDlgServiceIndividual() : CDlgServiceItem(IDD_SERVICE_INDIVIDUAL, 0) {
  m_MissionManager.InsertMissionItem(this);
}

// The manager must not keep a pointer to a page that is gone.
CDlgServiceIndividual::~CDlgServiceIndividual() { m_MissionManager.RemoveMissionItem(this); }

void CDlgServiceIndividual::DoDataExchange(CDataExchange* pDX) {
  CDlgServiceItem::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHANGE_FACE, m_btChangeFace);
  DDX_Control(pDX, IDC_MODIFY_INDIVIDUAL, m_btModifyIndividual);
  DDX_Control(pDX, IDC_MODIFY_NICKNAME, m_btModifyNickName);
  DDX_Control(pDX, IDC_MODIFY_EMAIL, m_btModifyEmail);
  DDX_Control(pDX, IDC_ACCOUNTS, m_edAccounts);
  DDX_Control(pDX, IDC_NICKNAME, m_edNickName);
  DDX_Control(pDX, IDC_UNDER_WRITE, m_edUnderWrite);
  DDX_Control(pDX, IDC_SECURITY_EMAIL, m_edSecurityEmail);
  DDX_Control(pDX, IDC_COUNTRY, m_CountryControl);
  DDX_Control(pDX, IDC_PROVINCE, m_ProvinceControl);
  DDX_Control(pDX, IDC_FACE_VIEW, m_FaceItemView);
}

BOOL CDlgServiceIndividual::OnInitDialog() {
  CDlgServiceItem::OnInitDialog();
  m_edAccounts.LimitText(15);
  m_edNickName.LimitText(10);
  m_edUnderWrite.LimitText(31);
  m_edSecurityEmail.LimitText(32);
  // The boxes need their entries before LoadUserData can select the user's country and province by
  // value.
  FillCodes(m_CountryControl, NationName, NATION_COUNT);
  FillCodes(m_ProvinceControl, ProvinceName, PROVINCE_COUNT);
  LoadUserData();
  return TRUE;
}

void CDlgServiceIndividual::ShowOwnFace() {
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  if (own == nullptr)
    return;
  // A custom face needs both its ID and its picture data. With an ID but a data size of 0, the
  // system face is shown instead.
  if (own->dwCustomID != 0 && own->CustomFaceInfo.dwDataSize != 0)
    m_FaceItemView.SetCustomFace(own->dwCustomID, own->CustomFaceInfo.dwCustomFace);
  else
    m_FaceItemView.SetSystemFace(own->wFaceID);
}

void CDlgServiceIndividual::RefreshEmailAndGender() {
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  if (own == nullptr)
    return;
  m_edSecurityEmail.SetWindowText(FixedText(own->szSecurityEmail, LEN_SECURITY_EMAIL));
  // Gender 1 is man and every other value shows as woman, so exactly one of the two buttons ends
  // up checked.
  CheckDlgButton(IDC_GENDER_MAN, own->cbGender == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_GENDER_WOMAN, own->cbGender == 1 ? BST_UNCHECKED : BST_CHECKED);
}

// Fills the page from the own user's data at hand, then asks the server for the rest if that has
// not been done yet. Without an own user the page stays as it is.
void CDlgServiceIndividual::LoadUserData() {
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  if (own == nullptr)
    return;
  ShowOwnFace();
  m_edAccounts.SetWindowText(FixedText(own->szAccounts, 16));
  m_edNickName.SetWindowText(FixedText(own->szNickName, LEN_SERVICE_NICKNAME));
  m_edUnderWrite.SetWindowText(FixedText(own->szUnderWrite, 33));
  CheckDlgButton(IDC_GENDER_MAN, own->cbGender == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_GENDER_WOMAN, own->cbGender == 1 ? BST_UNCHECKED : BST_CHECKED);
  SetComboItemValue(this, IDC_COUNTRY, own->cbCountry);
  // Provinces belong to country 0 only. For the others the box is hidden and set back to 0.
  if (own->cbCountry == 0) {
    m_ProvinceControl.ShowWindow(SW_SHOW);
    SetComboItemValue(this, IDC_PROVINCE, own->cbProvince);
  } else {
    m_ProvinceControl.ShowWindow(SW_HIDE);
    SetComboItemValue(this, IDC_PROVINCE, 0);
  }
  // Set by OnIndividualReply. Once it is nonzero, the e-mail is taken from the own user's data and
  // no request is made.
  if (own->cbProfileQueried != 0) {
    RefreshEmailAndGender();
    return;
  }
  m_cbRequestCode = REQUEST_QUERY;
  EnableControls(false);
  // No reply will come if the mission did not start, so the controls are unlocked at once.
  if (!ServiceMission::Activate(m_MissionManager, this))
    EnableControls(true);
}

void CDlgServiceIndividual::EnableControls(bool enable) {
  for (int id : kControlIds)
    if (CWnd* control = GetDlgItem(id))
      control->EnableWindow(enable ? TRUE : FALSE);
}

// The caller must have filled the members for this request code beforehand: SendRequest reads them
// when the connection stands, and OnSuccessReply reads them again.
void CDlgServiceIndividual::StartRequest(BYTE requestCode) {
  m_cbRequestCode = requestCode;
  EnableControls(false);
  if (!ServiceMission::Activate(m_MissionManager, this))
    EnableControls(true);
}

BOOL CDlgServiceIndividual::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
    case IDC_MODIFY_INDIVIDUAL:
      OnBnClickedModifyIndividual();
      return TRUE;
    case IDC_MODIFY_NICKNAME:
      OnBnClickedModifyNickName();
      return TRUE;
    case IDC_MODIFY_EMAIL:
      OnBnClickedModifyEmail();
      return TRUE;
    case IDC_CHANGE_FACE:
      OnBnClickedChangeFace();
      return TRUE;
    default:
      break;
    }
  }
  // Stands outside the switch because a combo box reports a new selection with CBN_SELCHANGE, not
  // with the click code.
  if (id == IDC_COUNTRY && code == CBN_SELCHANGE) {
    OnSelchangeCountry();
    return TRUE;
  }
  return CDlgServiceItem::OnCommand(wParam, lParam);
}

void CDlgServiceIndividual::OnSelchangeCountry() {
  BYTE country = 0;
  const bool known = GetComboItemValue(this, IDC_COUNTRY, &country);
  // The province box is also hidden when no country value can be read.
  m_ProvinceControl.ShowWindow(known && country == 0 ? SW_SHOW : SW_HIDE);
}

void CDlgServiceIndividual::OnBnClickedModifyIndividual() {
  CString underWrite;
  m_edUnderWrite.GetWindowText(underWrite);
  underWrite.Trim();
  std::memset(m_szUnderWrite, 0, sizeof m_szUnderWrite);
  // One character less than the buffer, which leaves room for the terminating zero.
  CopyFixedText(m_szUnderWrite, LEN_UNDER_WRITE, underWrite.Left(LEN_UNDER_WRITE - 1));
  std::memset(m_szSecurityEmail, 0, sizeof m_szSecurityEmail);
  GetDlgItemText(IDC_SECURITY_EMAIL, m_szSecurityEmail, LEN_SECURITY_EMAIL);
  // If neither button is checked, m_cbGender keeps its earlier value.
  if (IsDlgButtonChecked(IDC_GENDER_WOMAN) == BST_CHECKED)
    m_cbGender = 0;
  if (IsDlgButtonChecked(IDC_GENDER_MAN) == BST_CHECKED)
    m_cbGender = 1;
  m_cbCountry = 0;
  // A country that cannot be read counts as 0, and the province is then read as well. For a
  // nonzero country the province goes out as 0.
  if (!GetComboItemValue(this, IDC_COUNTRY, &m_cbCountry))
    m_cbCountry = 0;
  m_cbProvince = 0;
  if (m_cbCountry == 0 && !GetComboItemValue(this, IDC_PROVINCE, &m_cbProvince))
    m_cbProvince = 0;
  StartRequest(REQUEST_INDIVIDUAL);
}

void CDlgServiceIndividual::OnBnClickedModifyNickName() {
  if (ServiceMission::ShowBox(this, u"修改游戏名需消耗一张改名卡(黄金会员免费).您确定要修改吗？",
                              MB_YESNO | MB_ICONQUESTION, 0) != IDYES)
    return;
  CDlgStringEdit edit;
  edit.InitInfo(u"请输入新的游戏名", LEN_SERVICE_NICKNAME, false);
  // This dialog's result 0 is taken as a name entered; every other result drops the change.
  if (edit.DoModal() != 0)
    return;
  std::memset(m_szNickName, 0, sizeof m_szNickName);
  CopyFixedText(m_szNickName, LEN_SERVICE_NICKNAME, edit.GetString());
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  const CString current = own != nullptr ? FixedText(own->szNickName, LEN_SERVICE_NICKNAME) : CString();
  // The name is checked only if it differs from the current one. Without an own user the current
  // name is empty, so whatever non-empty name was entered is checked.
  if (current != CString(FixedText(m_szNickName, LEN_SERVICE_NICKNAME))) {
    WCHAR describe[DESCRIBE_CHARS] = {};
    if (!CUserItemElement::GetInstance()->EfficacyNickName(m_szNickName, describe, DESCRIBE_CHARS)) {
      ServiceMission::ShowBox(this, describe, MB_ICONERROR, 0);
      m_edNickName.SetFocus();
      return;
    }
  }
  StartRequest(REQUEST_NICKNAME);
}

void CDlgServiceIndividual::OnBnClickedModifyEmail() {
  WCHAR email[LEN_SECURITY_EMAIL] = {};
  GetDlgItemText(IDC_SECURITY_EMAIL, email, LEN_SECURITY_EMAIL);
  const CString text(email);
  if (text.IsEmpty()) {
    ServiceMission::ShowBox(this, u"请输入正确的密保邮箱地址！", MB_ICONERROR, 0);
    m_edSecurityEmail.SetFocus();
    return;
  }
  // Find gives -1 without an @ and 0 for a leading one, so at least one character has to stand
  // before it: "@b" is refused, "a@b" passes at position 1.
  if (text.Find(u'@') <= 0) {
    ServiceMission::ShowBox(this, u"请输入正确的密保邮箱地址！", MB_ICONERROR, 0);
    return;
  }
  // The buffer was zeroed before it was read, so the whole field can be copied and no stray
  // characters follow the address.
  std::memcpy(m_szSecurityEmail, email, sizeof m_szSecurityEmail);
  StartRequest(REQUEST_EMAIL);
}

void CDlgServiceIndividual::OnBnClickedChangeFace() {
  CDlgCustomFace face;
  face.SetCustomFaceEvent(MainWindowFaceEvents());
  // After a result other than cancel, the face is drawn again from the own user's data, not from
  // the dialog.
  if (face.DoModal() == IDCANCEL)
    return;
  ShowOwnFace();
}

// Runs at each successful connect, so after a broken link the same request is built again from the
// unchanged members.
void CDlgServiceIndividual::SendRequest() {
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  const DWORD userID = own != nullptr ? own->dwUserID : 0;
  switch (m_cbRequestCode) {
  case REQUEST_QUERY:
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_QUERY_INDIVIDUAL, &userID, sizeof userID);
    return;
  case REQUEST_NICKNAME: {
    if (m_szNickName[0] == 0)
      return;
    tagModifyNickName request{};
    request.dwUserID = userID;
    request.cbMemberOrder = own != nullptr ? own->cbMemberOrder : 0;
    std::memcpy(request.szNickName, m_szNickName, sizeof request.szNickName);
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_NICKNAME, &request, sizeof request);
    return;
  }
  case REQUEST_INDIVIDUAL: {
    // The record has a variable length: the fixed part, then an area for packet items. The buffer
    // is made for the largest case, and only the part in use is sent.
    auto buffer = std::make_unique<BYTE[]>(sizeof(tagModifyIndividual) + INDIVIDUAL_ITEM_AREA);
    const tagModifyIndividual request{m_cbGender, m_cbCountry, m_cbProvince, userID};
    std::memcpy(buffer.get(), &request, sizeof request);
    CPacketItemWriter items(buffer.get() + sizeof request, INDIVIDUAL_ITEM_AREA);
    // An empty signature adds no item, so the record then consists of the fixed part alone.
    if (m_szUnderWrite[0] != 0)
      items.AddPacket(m_szUnderWrite, DTP_GP_UI_UNDER_WRITE);
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_INDIVIDUAL, buffer.get(),
                              WORD(sizeof request + items.GetUsedSize()));
    return;
  }
  case REQUEST_EMAIL: {
    tagModifySecurityEmail request{};
    request.dwUserID = userID;
    std::memcpy(request.szSecurityEmail, m_szSecurityEmail, sizeof request.szSecurityEmail);
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_SECURITY_EMAIL, &request, sizeof request);
    return;
  }
  default:
    return;
  }
}

LPCTSTR CDlgServiceIndividual::TimeoutText() const {
  switch (m_cbRequestCode) {
  case REQUEST_QUERY:
    return u"连接服务器超时，用户资料获取失败！";
  case REQUEST_NICKNAME:
    return u"连接服务器超时，修改用户昵称失败！";
  case REQUEST_INDIVIDUAL:
    return u"连接服务器超时，用户资料修改失败！";
  // The e-mail request is the one that has no case of its own, here and in BrokenText.
  default:
    return u"连接服务器超时，密保邮箱修改失败！";
  }
}

LPCTSTR CDlgServiceIndividual::BrokenText() const {
  switch (m_cbRequestCode) {
  case REQUEST_QUERY:
    return u"与服务器的连接异常断开了，用户资料获取失败！";
  case REQUEST_NICKNAME:
    return u"与服务器的连接异常断开了，用户昵称修改失败！";
  case REQUEST_INDIVIDUAL:
    return u"与服务器的连接异常断开了，用户资料修改失败！";
  default:
    return u"与服务器的连接异常断开了，密保邮箱修改失败！";
  }
}

bool CDlgServiceIndividual::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode == 0) {
    SendRequest();
    return true;
  }
  // While another attempt is under way, the controls stay locked and nothing is reported.
  if (m_MissionManager.AvtiveMissionItem(this, true))
    return true;
  EnableControls(true);
  ServiceMission::ShowBox(this, TimeoutText(), MB_ICONERROR, FAILURE_BOX_SECONDS);
  return true;
}

bool CDlgServiceIndividual::OnMissionClosed(BYTE cbShutReason) {
  // A concluded mission skips the retry and the message and just unlocks the controls. After
  // another close reason, a successful retry leaves them locked, since the request is then still
  // running.
  if (cbShutReason != MISSION_CLOSED_CONCLUDE) {
    if (m_MissionManager.AvtiveMissionItem(this, true))
      return true;
    ServiceMission::ShowLinkBroken(this, BrokenText());
  }
  EnableControls(true);
  return true;
}

// Reads a 4-byte marker followed by packet items. A reply of exactly 4 bytes is valid and carries
// no items; a shorter one is refused before the page changes.
bool CDlgServiceIndividual::OnIndividualReply(const BYTE* data, WORD size) {
  if (size < 4)
    return false;
  tagGlobalUserData* own = ServiceMission::OwnUser();
  if (own != nullptr) {
    DWORD marker = 0;
    std::memcpy(&marker, data, 4);
    // With a marker of 0 the profile still counts as not queried, so the next LoadUserData asks
    // again.
    own->cbProfileQueried = BYTE(marker != 0 ? 1 : 0);
    CPacketItemReader items(data + 4, WORD(size - 4));
    tagPacketItemHead head{};
    // The list ends at an item with description 0. Items of other kinds are passed over, and the
    // continue still fetches the next one.
    for (const void* item = items.GetPacketData(head); head.wDataDescribe != 0; item = items.GetPacketData(head)) {
      if (head.wDataDescribe != DTP_GP_UI_SECURITY_EMAIL || item == nullptr)
        continue;
      std::memset(own->szSecurityEmail, 0, sizeof own->szSecurityEmail);
      // The item's size comes from the reply, so the copy is limited to the field, and the last
      // character is set to zero in case the item brought no terminator.
      std::memcpy(own->szSecurityEmail, item, std::min<std::size_t>(head.wDataSize, sizeof own->szSecurityEmail));
      own->szSecurityEmail[LEN_SECURITY_EMAIL - 1] = 0;
    }
  }
  EnableControls(true);
  RefreshEmailAndGender();
  m_MissionManager.ConcludeMissionItem(this, false);
  return true;
}

// The reply does not repeat the changed values; what was sent is copied from the members into the
// own user's data. The request code tells which of them apply.
bool CDlgServiceIndividual::OnSuccessReply(const BYTE* data, WORD size) {
  if (size < sizeof(tagOperateSuccessHead))
    return false;
  tagOperateSuccessHead head{};
  std::memcpy(&head, data, sizeof head);
  m_MissionManager.ConcludeMissionItem(this, false);
  tagGlobalUserData* own = ServiceMission::OwnUser();
  if (own != nullptr) {
    switch (m_cbRequestCode) {
    case REQUEST_EMAIL:
      std::memcpy(own->szSecurityEmail, m_szSecurityEmail, sizeof own->szSecurityEmail);
      RefreshEmailAndGender();
      break;
    case REQUEST_INDIVIDUAL:
      own->cbGender = m_cbGender;
      own->cbCountry = m_cbCountry;
      own->cbProvince = m_cbProvince;
      std::memset(own->szUnderWrite, 0, sizeof own->szUnderWrite);
      // Takes its length from the page's buffer, which must not be larger than the user's field.
      // The clearing above removes what is left of a longer old text.
      std::memcpy(own->szUnderWrite, m_szUnderWrite, sizeof m_szUnderWrite);
      break;
    case REQUEST_NICKNAME: {
      std::memcpy(own->szNickName, m_szNickName, sizeof own->szNickName);
      m_edNickName.SetWindowText(FixedText(m_szNickName, LEN_SERVICE_NICKNAME));
      if (CPlatformFrame* frame = CPlatformFrame::GetInstance()) {
        WORD property = PROPERTY_RENAME_CARD;
        WORD count = 1;
        // SendMessage returns only after the main window has handled the message, so pointers to
        // these two locals stay valid long enough.
        frame->SendMessage(WM_USE_PROPERTY, reinterpret_cast<WPARAM>(&property), reinterpret_cast<LPARAM>(&count));
      }
      break;
    }
    default:
      break;
    }
  }
  // Comes after the own user's data has been updated, so that listeners find the new values. A
  // changed e-mail sends no event.
  if (m_cbRequestCode == REQUEST_NICKNAME || m_cbRequestCode == REQUEST_INDIVIDUAL)
    if (CPlatformEvent* events = CPlatformEvent::GetInstance())
      events->SendPlatformEvent(PLATFORM_EVENT_USER_INFO);
  // The text for the user, if there is one, follows the fixed head.
  const CString message = ServiceMission::ReplyText(data, size, sizeof head);
  if (!message.IsEmpty())
    ServiceMission::ShowBox(this, message, MB_ICONINFORMATION, REPLY_BOX_SECONDS);
  if (head.lChargedSilver > 0) {
    // The charge goes out negated, as an amount to add: 500 charged becomes -500. It is kept in a
    // member because PostMessage returns at once, and the pointer is read after this method has
    // ended.
    m_lChargedSilver = -head.lChargedSilver;
    if (CPlatformFrame* frame = CPlatformFrame::GetInstance())
      frame->PostMessage(WM_ADD_USER_SILVER, reinterpret_cast<WPARAM>(&m_lChargedSilver), 0);
  }
  EnableControls(true);
  return true;
}

// Leaves the own user's data as it was, since the values in the members were not accepted. The
// message text starts after the first 4 bytes.
bool CDlgServiceIndividual::OnFailureReply(const BYTE* data, WORD size) {
  if (size < 4)
    return false;
  EnableControls(true);
  m_MissionManager.ConcludeMissionItem(this, false);
  const CString message = ServiceMission::ReplyText(data, size, 4);
  if (!message.IsEmpty())
    ServiceMission::ShowBox(this, message, MB_ICONERROR, REPLY_BOX_SECONDS);
  return true;
}

bool CDlgServiceIndividual::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  // Commands of other groups, like unknown subcommands below, are ignored with true; false is left
  // to replies that are too short.
  if (LOWORD(dwCommand) != MDM_GP_USER_SERVICE)
    return true;
  const auto* data = static_cast<const BYTE*>(pData);
  switch (HIWORD(dwCommand)) {
  case SUB_GP_USER_INDIVIDUAL:
    return OnIndividualReply(data, wDataSize);
  case SUB_GP_OPERATE_SUCCESS:
    return OnSuccessReply(data, wDataSize);
  case SUB_GP_OPERATE_FAILURE:
    return OnFailureReply(data, wDataSize);
  default:
    return true;
  }
}
