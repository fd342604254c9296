#pragma once
// Writes a system message for the game windows, the room or every room.

#include <vector>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

constexpr UINT IDD_ISSUE_MESSAGE = 438;
constexpr UINT IDC_MESSAGE_TEXT = 1192;
constexpr UINT IDC_MESSAGE_GAME = 1197;
constexpr UINT IDC_MESSAGE_ROOM = 1198;
constexpr UINT IDC_MESSAGE_ALL_ROOMS = 1052;

class CDlgIssueMessage : public CSkinDialog {
public:
  explicit CDlgIssueMessage(CWnd* parent = nullptr);
  ~CDlgIssueMessage() override;

  // The system message record (6,2) of what was confirmed.
  std::vector<BYTE> BuildMessageRecord() const;

  BOOL OnInitDialog() override;

  CString m_strMessage;
  BOOL m_bGameWindows = TRUE;
  BOOL m_bRoom = TRUE;
  BOOL m_bAllRooms = FALSE;

protected:
  void OnOK() override;

private:
  CSkinButton m_btOK;
  CSkinButton m_btCancel;
};
