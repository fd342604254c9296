/*
 * Collects a text and its destinations and packs them into a byte record. The public members give
 * the controls their first state and receive the input in OnOK, which closes the dialog only with
 * a text and a ticked game or room box. BuildMessageRecord works from those members alone, so it
 * can run after the window is gone.
 */
#include "lobby/room/CDlgIssueMessage.h"

#include <cstring>

#include "platform/cordwain/CInformation.h"
#include "platform/mfc/CButton.h"
#include "protocol/RoomManageRecords.h"

CDlgIssueMessage::CDlgIssueMessage(CWnd* parent) : CSkinDialog(IDD_ISSUE_MESSAGE, parent) {}

CDlgIssueMessage::~CDlgIssueMessage() = default;

BOOL CDlgIssueMessage::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowText(u"消息发布");
  SetWindowPos(nullptr, 0, 0, 335, 254, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_btOK.SubclassDlgItem(IDOK, this);
  m_btCancel.SubclassDlgItem(IDCANCEL, this);
  SetDlgItemText(IDC_MESSAGE_TEXT, m_strMessage);
  CheckDlgButton(IDC_MESSAGE_GAME, m_bGameWindows ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MESSAGE_ROOM, m_bRoom ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MESSAGE_ALL_ROOMS, m_bAllRooms ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CDlgIssueMessage::OnOK() {
  // The members are updated before the checks, so a refused OK leaves them with the latest input.
  GetDlgItemText(IDC_MESSAGE_TEXT, m_strMessage);
  m_bGameWindows = IsDlgButtonChecked(IDC_MESSAGE_GAME) == BST_CHECKED;
  m_bRoom = IsDlgButtonChecked(IDC_MESSAGE_ROOM) == BST_CHECKED;
  m_bAllRooms = IsDlgButtonChecked(IDC_MESSAGE_ALL_ROOMS) == BST_CHECKED;
  CInformation information(this);
  if (m_strMessage.IsEmpty()) {
    information.ShowMessageBox(u"抱歉,提示消息不能为空,请重新输入!", MB_ICONWARNING);
    return;
  }
  // The box for all rooms is not enough by itself.
  if (!m_bGameWindows && !m_bRoom) {
    information.ShowMessageBox(u"房间消息和游戏消息，请至少选择其中一个！", MB_ICONWARNING);
    return;
  }
  EndDialog(IDOK);
}

std::vector<BYTE> CDlgIssueMessage::BuildMessageRecord() const {
  const CString text = m_strMessage.Left(SYSTEM_MESSAGE_CHARS);
  tagIssueMessageHead head{};
  head.cbGameWindows = m_bGameWindows ? 1 : 0;
  head.cbRoom = m_bRoom ? 1 : 0;
  head.cbAllRooms = m_bAllRooms ? 1 : 0;
  // The length counts characters with the terminator: a text of 3 gives 4, so 8 bytes follow the
  // head.
  head.wLength = WORD(text.GetLength() + 1);
  std::vector<BYTE> record(sizeof head + head.wLength * sizeof(WCHAR), 0);
  std::memcpy(record.data(), &head, sizeof head);
  // The terminator is not copied, because the record starts out zeroed.
  std::memcpy(record.data() + sizeof head, text.GetString(), std::size_t(text.GetLength()) * sizeof(WCHAR));
  return record;
}
