#pragma once
// The bracket page of the match panel: the 32 places of a system rapid
// match, the lines of each round, the games that can be opened, the flowers
// and the start time of each round. Places 0-15 are the left half.

#include "image/CPngImage.h"
#include "lobby/services/CDlgMatchItem.h"
#include "platform/mfc/CString.h"
#include "protocol/MatchRecords.h"

class CDlgMatch;

constexpr UINT IDD_MATCH_TABLE = 1312;
constexpr UINT IDM_MATCH_FLOWER_1 = 32910;
constexpr UINT IDM_MATCH_FLOWER_5 = 32911;
constexpr UINT IDM_MATCH_FLOWER_10 = 32912;
// Sent to the main window when a society match page is asked for.
constexpr UINT WM_SHOW_SOCIETY_CHALLENGE = 0xA9F;
constexpr UINT WM_SHOW_SOCIETY_EXCHANGE = 0xAA0;

class CDlgMatchTable : public CDlgMatchItem {
public:
  static constexpr int LINE_COUNT = 64;
  static constexpr int GAME_COUNT = 31;
  static constexpr int ROUND_COUNT = 5;
  static constexpr int GAME_ICON_SIZE = 30;
  // Line marks.
  static constexpr BYTE MARK_NONE = 0;
  static constexpr BYTE MARK_LOST = 1;
  static constexpr BYTE MARK_WON = 2;

  struct tagBracketLine {
    DWORD x1, y1, x2, y2, x3, y3;
  };

  CDlgMatchTable();
  ~CDlgMatchTable() override;

  void SetMatchPanel(CDlgMatch* panel) { m_pDlgMatch = panel; }
  // Marks, game flags and round times from the panel.
  void UpdateMatchTable();

  LPCTSTR GetItemTitle() override { return TEXT("对阵编排"); }
  bool OnShowItem() override;
  BOOL OnInitDialog() override;

  // What the page computed, for its drawing and its mouse.
  BYTE GetLineMark(int line) const { return m_cbLineMark[line]; }
  bool IsGameFlagged(int game) const { return m_cbGameFlag[game] != 0; }
  CString GetRoundTime(int round) const { return m_szRoundTime[round]; }
  const tagBracketLine& GetLine(int line) const { return m_Lines[line]; }
  // The game whose records were last asked for, -1 for none.
  int GetManualGame() const { return m_nManualGame; }
  // The place under a client point (with a user id), or -1.
  int HitTestPlace(CPoint point) const;
  // The flagged game whose icon holds a client point, or -1.
  int HitTestGame(CPoint point) const;
  // The place and game under the mouse, -1 for none.
  int GetHoverPlace() const { return m_nHoverPlace; }
  int GetHoverGame() const { return m_nHoverGame; }
  // The top-left corner of a game's icon.
  static CPoint GetGamePosition(int game);
  // The two lines that meet in a game; answers the first.
  static int GetGameLines(int game, int& line1, int& line2);

protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseLeave() override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The flower menu at the cursor; the chosen command goes to the page.
  virtual void TrackFlowerMenu(BYTE flowers);
  // The question before flowers are given; answers the button.
  virtual int AskFlowers(LPCTSTR text);

private:
  void BuildGeometry();
  void ComputeRoundTimes(const tagMatchInfo& info);
  void DrawBracket(CDC* dc);
  void DrawNumber(CDC* dc, int x, int y, int value);

  CDlgMatch* m_pDlgMatch = nullptr;
  CPngImage m_ImageBackground;
  CPngImage m_ImageTable;
  CPngImage m_ImageGame;
  CPngImage m_ImageFlower;
  CPngImage m_ImageNumber;
  int m_nHoverPlace = -1;
  int m_nHoverGame = -1;
  // A mouse-leave notice has been asked for.
  bool m_bLeaveTracking = false;
  int m_nMenuPlace = -1;
  int m_nManualGame = -1;
  tagBracketLine m_Lines[LINE_COUNT] = {};
  BYTE m_cbLineMark[LINE_COUNT] = {};
  BYTE m_cbGameFlag[32] = {};
  WCHAR m_szRoundTime[ROUND_COUNT][6] = {};
};
