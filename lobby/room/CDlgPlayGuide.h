#pragma once
// Asks a player who clicked a free table how to play: a rated game, an
// ordinary game or a four-chair game.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

constexpr UINT IDD_PLAY_GUIDE = 1298;
constexpr UINT IDC_PLAY_RATED = 1234;
constexpr UINT IDC_PLAY_ORDINARY = 1235;
constexpr UINT IDC_PLAY_FOUR_CHAIRS = 1236;
// What DoModal answers.
constexpr int PLAY_GUIDE_CLOSED = -1;
constexpr int PLAY_GUIDE_RATED = 1;
constexpr int PLAY_GUIDE_ORDINARY = 2;
constexpr int PLAY_GUIDE_FOUR_CHAIRS = 3;

class CDlgPlayGuide : public CSkinDialog {
public:
  explicit CDlgPlayGuide(CWnd* parent = nullptr);
  ~CDlgPlayGuide() override;

  BOOL OnInitDialog() override;

  // Set before the dialog runs: no rated-game button.
  BYTE m_bHideRatedGame = 0;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override { EndDialog(PLAY_GUIDE_CLOSED); }

private:
  CSkinButton m_btClose;
  CSkinButton m_btPlay[3];
};
