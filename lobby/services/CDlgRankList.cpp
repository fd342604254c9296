/*
 * Fills a ranking window whose tabs each ask the server for one kind of ranking. Choosing a tab
 * sets the rank type and the help text, then QueryRankList stores the request code and activates
 * the mission. The request itself goes out in OnMissionConnected, from the fields as they stand at
 * that moment. OnMissionData replaces the list with the reply and concludes the mission.
 */
#include "lobby/services/CDlgRankList.h"

#include <cstring>

#include "lobby/base/ServiceMission.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "protocol/GameListRecords.h"

namespace {

constexpr int RANK_WIDTH = 900;
constexpr int RANK_HEIGHT = 623;
constexpr UINT IDB_RANK_CLOSE = 393;
constexpr UINT FAILURE_SECONDS = 30;

const char16_t* const kGradeInfo =
    u"段位获得途径：根据段位对局中获得的等级分来评价。获得高段位则除了等级分外还要求达到一定的比赛积分";

struct tagRankTab {
  const char16_t* pszCaption;
  BYTE cbRankType;
  const char16_t* pszInfo;
};

// In tab order, which is not the order of the rank types: the fifth tab asks for type 5 and the
// last for type 4. So a tab index must go through this table and never be sent as a type.
const tagRankTab kRankTabs[CDlgRankList::TAB_COUNT] = {
    {u"  综合段位  ", 0, kGradeInfo},
    {u"  男子段位  ", 1, kGradeInfo},
    {u"  女子段位  ", 2, kGradeInfo},
    {u"  银两  ", 3, u"银两获得途径：下棋、在线礼包、参加系统比赛和游戏竞猜等"},
    {u"  等级  ", 5, u"等级提升途径：下棋可获得大量经验值；保持在线也可获得少量经验值"},
    {u"  魅力  ", 6, u"魅力值获得途径：参加系统比赛并获得其他玩家送花支持"},
    {u"  财力  ", 7, u"财力值获得途径：在游戏中消费银两或者元宝"},
    {u"  比赛积分  ", 4, u"比赛积分获得途径：参加Kestri快棋赛，并进入前八强"},
};

}  // namespace

CDlgRankList::CDlgRankList() : CSkinDialog(IDD_DLG_RANK_LIST) { m_MissionManager.InsertMissionItem(this); }

CDlgRankList::~CDlgRankList() {
  // The controls are members and are destroyed after this body. Closing the window here lets it go
  // while they still exist.
  if (m_hWnd != nullptr)
    DestroyWindow();
}

// An index outside the table answers 0, the same type as the first tab.
BYTE CDlgRankList::RankTypeOfTab(int tab) { return tab >= 0 && tab < TAB_COUNT ? kRankTabs[tab].cbRankType : 0; }

void CDlgRankList::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_RANK_CLOSE, m_btClose);
  DDX_Control(dx, IDC_RANK_TAB, m_TabCtrl);
  DDX_Control(dx, IDC_RANK_LIST, m_RankListCtrl);
  DDX_Control(dx, IDC_RANK_INFO, m_InfoText);
}

BOOL CDlgRankList::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ShowCloseButton(false);
  SetWindowPos(nullptr, 0, 0, RANK_WIDTH, RANK_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"Kestri排行榜");

  CRect client;
  GetClientRect(&client);
  m_btClose.SetButtonImage(IDB_RANK_CLOSE, AfxGetResourceHandle(), true);
  const CSize closeSize = m_btClose.GetCellSize();
  m_btClose.SetWindowPos(nullptr, client.Width() - closeSize.cx - 15, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

  m_TabCtrl.SetItemSize(CSize(150, 25));
  for (int tab = 0; tab < TAB_COUNT; ++tab)
    m_TabCtrl.InsertItem(tab, kRankTabs[tab].pszCaption);
  m_TabCtrl.SetWindowPos(nullptr, 5, 45, client.Width() - 5, 27, SWP_NOZORDER);
  // Matches the first tab, as does the initial rank type of 0. Inserting tabs sends no selection
  // notice, so the text and the first query are done by hand.
  m_InfoText.SetWindowText(kGradeInfo);

  QueryRankList();
  return TRUE;
}

BOOL CDlgRankList::PreTranslateMessage(MSG* msg) {
  if (SwallowDialogKeys(msg))
    return TRUE;
  return CSkinDialog::PreTranslateMessage(msg);
}

BOOL CDlgRankList::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_RANK_CLOSE) {
    // The window is only hidden, so its tab and rows are still there when it is shown again.
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

BOOL CDlgRankList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The notice codes of a tab control are negative, while the header's field is unsigned, hence
  // the cast.
  if (header != nullptr && header->idFrom == IDC_RANK_TAB && header->code == UINT(TCN_SELCHANGE)) {
    OnTabChange();
    *result = 0;
    return TRUE;
  }
  return CSkinDialog::OnNotify(wParam, lParam, result);
}

void CDlgRankList::OnTabChange() {
  const int tab = m_TabCtrl.GetCurSel();
  if (tab < 0 || tab >= TAB_COUNT)
    return;
  m_cbRankType = kRankTabs[tab].cbRankType;
  m_InfoText.SetWindowText(kRankTabs[tab].pszInfo);
  QueryRankList();
}

void CDlgRankList::QueryRankList() {
  // Set before the mission is activated, because OnMissionConnected reads it to decide what to
  // send.
  m_wRequestCode = SUB_GP_RANK_LIST;
  ServiceMission::Activate(m_MissionManager, this);
}

bool CDlgRankList::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // The user is told only when the mission manager cannot activate the item again.
    if (!m_MissionManager.AvtiveMissionItem(this, true))
      ShowRankMessage(u"连接服务器超时，社团查询失败，请稍后再次重试！", MB_ICONERROR, FAILURE_SECONDS);
    return true;
  }
  if (m_wRequestCode == SUB_GP_RANK_LIST) {
    const tagRankListRequest request{m_cbRankType, m_dwFirstRank, m_dwLastRank};
    m_MissionManager.SendData(MDM_GP_RANK, SUB_GP_RANK_LIST, &request, sizeof request);
  }
  return true;
}

bool CDlgRankList::OnMissionClosed(BYTE cbShutReason) {
  // A close after ConcludeMissionItem is the normal end of a query and stays silent.
  if (cbShutReason != MISSION_CLOSED_CONCLUDE && !m_MissionManager.AvtiveMissionItem(this, true))
    ServiceMission::ShowLinkBroken(*this, &CDlgRankList::ShowRankMessage);
  return true;
}

bool CDlgRankList::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_RANK || HIWORD(dwCommand) != SUB_GP_RANK_LIST)
    return true;
  // The reply starts with the same record as the request, so anything shorter has no readable
  // head.
  if (wDataSize < sizeof(tagRankListRequest) || pData == nullptr)
    return false;
  const BYTE* data = static_cast<const BYTE*>(pData);
  // A ranking without rows empties the list too: it must not keep another tab's.
  const std::size_t rows = (wDataSize - sizeof(tagRankListRequest)) / sizeof(tagUserRankItem);
  tagRankListRequest head;
  std::memcpy(&head, data, sizeof head);
  m_RankListCtrl.DeleteAllDataItems();
  // The rows received must match the ranks the head names: ranks 1 to 50 need exactly 50. The
  // first comparison keeps the unsigned subtraction from wrapping. On a mismatch the list stays
  // empty.
  if (head.dwLastRank >= head.dwFirstRank && rows == std::size_t(head.dwLastRank - head.dwFirstRank) + 1) {
    for (std::size_t row = 0; row < rows; ++row) {
      tagUserRankItem item;
      // Copied out because a row inside the packet need not be aligned for its type.
      std::memcpy(&item, data + sizeof head + row * sizeof item, sizeof item);
      m_RankListCtrl.InsertUserItem(item);
    }
  }
  m_MissionManager.ConcludeMissionItem(this, false);
  return true;
}

int CDlgRankList::ShowRankMessage(LPCTSTR text, UINT type, UINT seconds) {
  return ServiceMission::ShowBox(this, text, type, seconds);
}
