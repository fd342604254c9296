#pragma once
// The room's user management window: removes every player from the room.

#include "lobby/room/RoomPopupPanel.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

constexpr UINT IDD_MANAGE_USER = 431;
constexpr UINT IDC_KICK_ALL_USERS = 1191;
constexpr UINT IDC_DISMISS_GAME = 1050;
constexpr UINT IDC_USER_ADDRESS = 1051;

class CDlgManageUser : public CSkinDialog {
public:
  CDlgManageUser();
  ~CDlgManageUser() override;

  // Rights may change between two openings.
  void SetMasterRight(DWORD masterRight);
  // The window, a child of the room.
  BOOL CreatePanel(IRoomPanelHost* host, CWnd* room);

  BOOL OnInitDialog() override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  // Closing gives up the window; the object stays for the next time.
  void OnCancel() override { DestroyWindow(); }

private:
  void KickAllUsers();

  DWORD m_dwMasterRight = 0;
  IRoomPanelHost* m_pHost = nullptr;
  CSkinButton m_btKickAll;
  CSkinButton m_btDismiss;
  CSkinButton m_btAddress;
};
