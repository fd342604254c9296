#pragma once
// The user search window: finds players by nickname (or part of one) or
// by game id, locally in the entered rooms or remotely through the logon
// server (a member feature). Run modally by the main window; while it
// exists the rooms keep its local list up to date through the static
// pointer.

#include "image/CPngImage.h"
#include "lobby/shell/CUserListNative.h"
#include "lobby/shell/CUserListRemote.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CStatic.h"
#include "protocol/SearchUserRecords.h"

class CServerViewItem;

class CDlgSearchUser : public CSkinDialog, public CMissionItem {
public:
  static constexpr UINT IDD_SEARCH_USER = 414;
  static constexpr int IDC_GAME_ID = 1024;
  static constexpr int IDC_NICKNAME = 1058;
  static constexpr int IDC_SERVER_COMBO = 1031;
  static constexpr int IDC_REMOTE_SEARCH = 1032;
  static constexpr int IDC_SEARCH_BY_ID = 1033;
  static constexpr int IDC_SEARCH_LABEL = 1034;
  static constexpr int IDC_LOGO_AREA = 1035;
  static constexpr int IDC_REMOTE_LIST = 1036;
  static constexpr int IDC_NATIVE_LIST = 1037;
  static constexpr UINT_PTR IDI_REMOTE_SEARCH = 100;
  static constexpr UINT TIME_REMOTE_SEARCH = 15000;
  static constexpr UINT BOX_SECONDS = 30;
  static constexpr WORD MAX_REMOTE_RECORDS = MAX_REMOTE_SEARCH_RECORDS;
  static constexpr COLORREF FRAME_COLOR = RGB(84, 165, 213);

  explicit CDlgSearchUser(CWnd* parent = nullptr);
  ~CDlgSearchUser() override;

  static CDlgSearchUser* m_pDlgSearchUser;
  static CDlgSearchUser* GetInstance() { return m_pDlgSearchUser; }
  // What the rooms tell the live window's local list, if it has rows.
  static void OnRoomUserChanged(IClientUserItem* user, CServerViewItem* room);
  static void OnRoomUserLeft(IClientUserItem* user, CServerViewItem* room);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  CUserListNative& GetUserListNative() { return m_UserListNative; }
  CUserListRemote& GetUserListRemote() { return m_UserListRemote; }
  CMissionManager& GetMissionManagerObject() { return m_MissionManager; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

  // The lobby's message box; answers the button pressed.
  virtual int ShowSearchMessage(LPCTSTR text, UINT type, UINT seconds);
  // Opens a page of the service's web site in the user's browser.
  virtual void OpenSitePage(LPCTSTR path);

private:
  void OnBnClickedRemoteSearch();
  void OnBnClickedSearchByID();
  void SearchNative(const CString& text, bool byID);
  void OnNMRclickNativeList(int row);
  void OnNMDblclkNativeList(int row);
  CEdit& GetVisibleEdit();
  void FocusVisibleEdit(bool selectAll);
  void ReportRemoteFailure(LPCTSTR text);
  void RectifyControl();

  CMD_GP_C_SearchUser m_SearchRequest{};
  CSkinButton m_btSearch;
  CSkinButton m_btCancel;
  CSkinEdit m_edGameID;
  CSkinEdit m_edNickName;
  CComboBox m_ServerCombo;
  CButton m_ckRemote;
  CButton m_ckByID;
  CStatic m_LogoArea;
  CUserListRemote m_UserListRemote;
  CUserListNative m_UserListNative;
  CStatic m_SearchLabel;
  CPngImage m_ImageLogo;
  CMissionManager m_MissionManager;
};
