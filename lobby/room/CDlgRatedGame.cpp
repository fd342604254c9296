/*
 * Drives a two-state popup: m_cbSearching picks the text, button picture and animation, and the
 * button or StartSearch flips it before a request goes out through the host. OpenSearch makes the
 * window on demand, places it and repaints it from the flag. Closing merely hides the window, so a
 * running search goes on and is shown again next time.
 */
#include "lobby/room/CDlgRatedGame.h"

#include "platform/mfc/AfxResource.h"
#include "protocol/GameServerRecords.h"

namespace {

constexpr UINT IDB_SEARCH_START = 232;
constexpr UINT IDB_SEARCH_CANCEL = 233;
constexpr int PANEL_WIDTH = 341;
constexpr int PANEL_HEIGHT = 240;

} // namespace

CDlgRatedGame::CDlgRatedGame() : CSkinDialog(IDD_RATED_GAME) {}

CDlgRatedGame::~CDlgRatedGame() = default;

// The host is stored before Create because Create runs OnInitDialog, whose UpdateSearchState does
// nothing while m_pHost is null.
BOOL CDlgRatedGame::CreatePanel(IRoomPanelHost* host) {
  m_pHost = host;
  return Create(IDD_RATED_GAME, nullptr);
}

// The host counts only while no window exists; later calls keep the one stored at creation.
void CDlgRatedGame::OpenSearch(IRoomPanelHost* host, bool startSearch) {
  if (GetSafeHwnd() == nullptr && !CreatePanel(host))
    return;
  PlacePopupPanel(*this);
  ShowSearch();
  if (startSearch)
    StartSearch();
}

BOOL CDlgRatedGame::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetUpPopupPanel(*this, m_btClose, u"段位竞技", PANEL_WIDTH, PANEL_HEIGHT);
  CRect client;
  GetClientRect(&client);
  const HINSTANCE module = AfxGetResourceHandle();
  m_btSearch.Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 95, 30), this, IDC_RATED_SEARCH);
  m_btSearch.SetButtonImage(IDB_SEARCH_START, module);
  m_btSearch.SetWindowPos(nullptr, (client.Width() - 95) / 2, 165, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (CWnd* text = GetDlgItem(IDC_RATED_TEXT))
    text->SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_Picture.SubclassDlgItem(IDC_RATED_PICTURE, this);
  m_Picture.SetWindowPos(nullptr, (client.Width() - 90) / 2, 66, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateSearchState();
  return TRUE;
}

void CDlgRatedGame::ShowSearch() {
  if (m_hWnd == nullptr)
    return;
  UpdateSearchState();
  ShowWindow(SW_SHOW);
}

// A missing own user does not hold the request back, only one with US_PLAYING does. m_pHost is
// used unchecked, so callers test it first.
void CDlgRatedGame::SendSearchRequest(WORD sub) {
  IClientUserItem* self = m_pHost->GetPanelSelfUser();
  if (self == nullptr || self->GetUserStatus() != US_PLAYING)
    m_pHost->SendPanelData(MDM_GR_USER, sub, nullptr, 0);
}

void CDlgRatedGame::StartSearch() {
  // A second call during a search returns here, so the request is not repeated.
  if (m_cbSearching != 0 || m_pHost == nullptr)
    return;
  m_cbSearching = 1;
  UpdateSearchState();
  SendSearchRequest(SUB_GR_RATED_SEARCH);
}

void CDlgRatedGame::UpdateSearchState() {
  if (m_pHost == nullptr || m_hWnd == nullptr)
    return;
  // Unloaded for both states: the idle panel shows no animation, and the searching one loads it
  // afresh below.
  m_Picture.UnLoad();
  const HINSTANCE module = AfxGetResourceHandle();
  if (m_cbSearching == 0) {
    SetDlgItemText(IDC_RATED_TEXT, u"系统将为您匹配水平相近的对手。");
    m_btSearch.SetButtonImage(IDB_SEARCH_START, module);
    m_btSearch.SetWindowText(u"开始匹配");
    return;
  }
  SetDlgItemText(IDC_RATED_TEXT, u"正在为您匹配水平相近的对手，请稍候。");
  m_btSearch.SetButtonImage(IDB_SEARCH_CANCEL, module);
  m_btSearch.SetWindowText(u"取消匹配");
  if (m_Picture.Load(PanelAnimationPath(u"Searching.GIF")))
    m_Picture.Draw();
}

void CDlgRatedGame::OnBnClickedSearch() {
  if (m_pHost == nullptr)
    return;
  if (m_cbSearching != 0) {
    m_cbSearching = 0;
    // The hidden window keeps its searching look; ShowSearch repaints it from the cleared flag
    // before it is seen again.
    ShowWindow(SW_HIDE);
    SendSearchRequest(SUB_GR_RATED_CANCEL);
    return;
  }
  m_cbSearching = 1;
  UpdateSearchState();
  SendSearchRequest(SUB_GR_RATED_SEARCH);
}

void CDlgRatedGame::ClosePanel() {
  // Stops the animation but leaves m_cbSearching alone and sends no cancel.
  m_Picture.UnLoad();
  ShowWindow(SW_HIDE);
}

BOOL CDlgRatedGame::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
  case IDC_RATED_SEARCH: OnBnClickedSearch(); return TRUE;
  case IDC_PANEL_CLOSE: ClosePanel(); return TRUE;
  default: return CSkinDialog::OnCommand(wParam, lParam);
  }
}
