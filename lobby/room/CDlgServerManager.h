#pragma once
// Shows and edits the room's running options; the server sends them when
// the dialog opens and takes them back on OK.

#include "lobby/room/RoomPopupPanel.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CPen.h"
#include "protocol/RoomManageRecords.h"

constexpr UINT IDD_SERVER_MANAGER = 426;
constexpr UINT IDC_OPTION_SERVER_NAME = 1001;
constexpr UINT IDC_OPTION_ATTACH_NODE = 1007;
constexpr UINT IDC_OPTION_SORT_ID = 1013;
constexpr UINT IDC_OPTION_ATTACH_TYPE = 1022;
constexpr UINT IDC_OPTION_MIN_ENTER = 1027;
constexpr UINT IDC_OPTION_MAX_ENTER = 1028;
constexpr UINT IDC_OPTION_MIN_SIT = 1029;
constexpr UINT IDC_OPTION_KEPT = 9010;

// A rule bit and the check box that shows it.
struct tagRuleBox {
  BYTE cbBit;
  UINT uBoxID;
};

class CDlgServerManager : public CSkinDialog {
public:
  static const tagRuleBox kRuleBoxes[19];

  CDlgServerManager(IRoomPanelHost* host, CWnd* parent = nullptr);
  ~CDlgServerManager() override;

  // The server's options and the rule bits the player may change.
  void SetRoomOptions(const tagRoomOptions* options, DWORD editableRule);
  void SetServerType(WORD serverType) { m_wServerType = serverType; }
  WORD GetServerType() const { return m_wServerType; }

  BOOL OnInitDialog() override;

protected:
  void OnOK() override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
  IRoomPanelHost* m_pHost;
  WORD m_wServerType = 1;
  CPen m_GreyPen;
  CBrush m_BackBrush;
  CSkinButton m_btOK;
  CSkinButton m_btCancel;
};
