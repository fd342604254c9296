#pragma once
// The panel an auto-pair room shows in place of its tables: a table
// picture, the room's population, the own strength and record, and the
// button that starts a rated-game search.

#include "image/CBitImageEx.h"
#include "image/CPngImage.h"
#include "lobby/room/RoomPopupPanel.h"
#include "lobby/room/RoomWindowIds.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CDialog.h"

constexpr UINT IDD_AUTO_PAIR_VIEW = 191;
constexpr UINT IDC_AUTO_PAIR_PLAY = 1297;

class CAutoPairServerView : public CDialog {
public:
  CAutoPairServerView();
  ~CAutoPairServerView() override;

  // The panel's window, a child of the room.
  BOOL CreatePanel(IRoomPanelHost* host, CWnd* room);
  // The population line: the server's online count plus two, or the
  // room alone when the game list does not know the server.
  CString GetPopulationText() const;
  // The own strength and record lines; empty before the own user entered.
  CString GetStrengthText() const;
  CString GetRecordText() const;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }

private:
  void DrawPanel(CDC* dc, int width, int height);

  IRoomPanelHost* m_pHost = nullptr;
  CSkinButton m_btPlay;
  CPngImage m_ImageTable;
  CBitImageEx m_ImageBack;
};
