#pragma once
// The rated-game search: tells whether the server is looking for an
// opponent of similar strength, and starts or cancels that search.

#include "lobby/room/CPictureEx.h"
#include "lobby/room/RoomPopupPanel.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "protocol/RoomPanelRecords.h"

constexpr UINT IDD_RATED_GAME = 1289;
constexpr UINT IDC_RATED_SEARCH = 1297;
constexpr UINT IDC_RATED_TEXT = 1295;
constexpr UINT IDC_RATED_PICTURE = 1296;

class CDlgRatedGame : public CSkinDialog {
public:
  CDlgRatedGame();
  ~CDlgRatedGame() override;

  // The popup's window, without a parent, for that room.
  BOOL CreatePanel(IRoomPanelHost* host);
  // The search popup, made for host at its first use and placed; with
  // startSearch set, the search starts too.
  void OpenSearch(IRoomPanelHost* host, bool startSearch);
  BYTE IsSearching() const { return m_cbSearching; }
  // The room ends the search when it seats the player or logs on again.
  void ClearSearching() { m_cbSearching = 0; }

  void ShowSearch();
  void StartSearch();
  void UpdateSearchState();
  void OnBnClickedSearch();
  void ClosePanel();

  BOOL OnInitDialog() override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { ClosePanel(); }

private:
  // The request leaves unless the own user is playing.
  void SendSearchRequest(WORD sub);

  IRoomPanelHost* m_pHost = nullptr;
  BYTE m_cbSearching = 0;
  CSkinButton m_btClose;
  CSkinButton m_btSearch;
  CPictureEx m_Picture;
};
