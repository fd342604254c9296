#pragma once
// The players panel of a game window: faces, nicknames and levels of up to
// four chairs, the versus picture, the two clocks with byo-yomi counts and
// offline countdowns, the mark at the chair to move, the flag faces and the
// score of a series. It keeps only the names and levels the engine gives
// it; everything else is read from the game view and the engine at each
// paint.

#include "image/CPngImage.h"
#include "platform/atl/CImage.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CPoint.h"
#include "platform/tablecraft/CGameFrameUserView.h"
#include "platform/win32/WinTypes.h"

class CDC;
class CGameClientView;
class IClientUserItem;

// Pictures of the panel.
constexpr UINT IDB_PANEL_RIGHT = 1130;
constexpr UINT IDB_PANEL_LEFT = 1131;
constexpr UINT IDB_PANEL_MIDDLE = 1132;
constexpr UINT IDB_PRAISE_USER = 1133;
constexpr UINT IDC_PRAISE_LEFT = 101;
constexpr UINT IDC_PRAISE_RIGHT = 102;

class CGameUserView : public CGameFrameUserView {
public:
  explicit CGameUserView(CGameFrame* frame) : CGameFrameUserView(frame) {}

  void SetGameView(CGameClientView* view) { m_pGameClientView = view; }
  // Nothing happens when either array is missing.
  void SetUserInfo(const WCHAR names[4][11], const BYTE levels[4], WORD blackUser, BYTE kind);
  // Names and levels emptied.
  void SetUserInfo(WORD blackUser, BYTE kind);
  void UpdateUserInfoArea() { m_bUserAreaChanged = true; }
  void UpdateClockArea() { m_bClockAreaChanged = true; }

  WORD GetBlackUser() const { return m_wBlackUser; }

  // Positions set by the layout.
  CPoint GetFlagPosition(WORD chair) const { return m_ptFlag[chair % 2]; }
  CPoint GetClockPosition(WORD chair) const { return m_ptClock[chair % 2]; }
  CPoint GetNamePosition(WORD chair) const { return m_ptName[chair % 4]; }
  CPoint GetLevelPosition(WORD chair) const { return m_ptLevel[chair % 4]; }
  CPoint GetChairMarkPosition(WORD chair) const { return m_ptChairMark[chair % 4]; }
  CPoint GetFacePosition(WORD chair) const { return m_ptFace[chair % 4]; }
  const CRect& GetScoreRect() const { return m_rcScore; }

protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The control probe reads the panel kind and Black's chair.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void RectifyControl(int cx, int cy);
  void DrawPanel(CDC* dc, int cx);
  void DrawBackground(CDC* dc, int cx);
  // Faces and nicknames of the chairs with users.
  void DrawUsers(CDC* dc, IClientUserItem* const users[4]);
  bool DrawTableNames(CDC* dc);
  bool DrawFlags(CDC* dc, WORD blackChair);
  bool DrawClocks(CDC* dc, IClientUserItem* const users[4], int cx);
  bool DrawScore(CDC* dc);
  void DrawFace(CDC* dc, CPoint at, IClientUserItem* user);

  CSkinButton m_btPraise[2];
  CPngImage m_ImageVersus;
  CPngImage m_ImageChairMark;
  CImage m_ImageBackLeft;
  CImage m_ImageBackMiddle;
  CImage m_ImageBackRight;
  CPoint m_ptFlag[2];
  CPoint m_ptClock[2];
  CPoint m_ptName[4];
  CPoint m_ptLevel[4];
  CPoint m_ptChairMark[4];
  CPoint m_ptFace[4];
  CRect m_rcScore;
  WCHAR m_szNames[4][11] = {};
  BYTE m_cbLevels[4] = {};
  WORD m_wBlackUser = 0;
  BYTE m_cbKind = 4;
  bool m_bUserAreaChanged = true;
  bool m_bClockAreaChanged = true;
  CGameClientView* m_pGameClientView = nullptr;
};
