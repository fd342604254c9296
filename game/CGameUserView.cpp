/*
 * Paints the players panel of a game window off screen and copies it over in one step. The layout
 * runs on each resize and stores anchor points, which painting then uses for faces, names, flags,
 * clocks and score. Users, rule and clocks are read from the view and the engine while painting,
 * so without a view only the background shows. The setters store the panel's kind, Black's chair
 * and the names, and mark the area changed. The kind decides whether the flags follow the view's
 * black chair or the stored one.
 */
#include "game/CGameUserView.h"

#include <algorithm>
#include <cstring>

#include "game/CChessBoard.h"
#include "game/CGameClientEngine.h"
#include "game/CGameClientView.h"
#include "image/CDFontEx.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/ControlProbe.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr int kNameWidth = 180;
constexpr int kNameHeight = 13;
constexpr int kTableNameWidth = 170;
constexpr int kFaceSize = 48;
constexpr int kNicknameLength = 47;
constexpr int kLevelLength = 7;
constexpr int kLevelWidth = 60;
constexpr int kLevelHeight = 20;
constexpr UINT kLine = DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER;

// Chairs 0 and 2 are on the left, 1 and 3 on the right.
bool RightAligned(WORD chair) { return chair % 2 == 1; }

// A rectangle that starts at the anchor, or ends at it for right chairs.
CRect AnchoredRect(CPoint anchor, int width, int height, bool right) {
  // With a width of 180, a right chair anchored at 730 gets 550 to 730, and a left one anchored at
  // 70 gets 70 to 250.
  const int left = right ? anchor.x - width : anchor.x;
  return CRect(left, anchor.y, left + width, anchor.y + height);
}

bool ModeHasClocks(BYTE mode) {
  return mode == GAME_MODE_MATCH || mode == GAME_MODE_RATED || mode == GAME_MODE_PRACTICE ||
         mode == GAME_MODE_FOUR_PLAYER;
}

}  // namespace

// With a missing array nothing changes, not even the kind. Otherwise both tables are copied, so
// the caller's arrays need not outlive the call. The area is only marked as changed here; the new
// values show at the next paint.
void CGameUserView::SetUserInfo(const WCHAR names[4][11], const BYTE levels[4], WORD blackUser, BYTE kind) {
  if (names == nullptr || levels == nullptr) return;
  m_wBlackUser = blackUser;
  m_cbKind = kind;
  std::memcpy(m_szNames, names, sizeof(m_szNames));
  std::memcpy(m_cbLevels, levels, sizeof(m_cbLevels));
  UpdateUserInfoArea();
}

LRESULT CGameUserView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CGameFrameUserView::WindowProc(message, wParam, lParam);
  // For the probe message lParam must point to a live ProbeRows, which gets one row appended.
  reinterpret_cast<ProbeRows*>(lParam)->push_back({u"panel", ProbeNumber(m_cbKind), ProbeNumber(m_wBlackUser)});
  return TRUE;
}

void CGameUserView::SetUserInfo(WORD blackUser, BYTE kind) {
  m_wBlackUser = blackUser;
  m_cbKind = kind;
  std::memset(m_szNames, 0, sizeof(m_szNames));
  std::memset(m_cbLevels, 0, sizeof(m_cbLevels));
  UpdateUserInfoArea();
}

int CGameUserView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameUserView::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = UseStonewickResources();
  const CRect none(0, 0, 0, 0);
  const UINT ids[2] = {IDC_PRAISE_LEFT, IDC_PRAISE_RIGHT};
  for (int i = 0; i < 2; ++i) {
    m_btPraise[i].Create(u"", WS_CHILD | WS_VISIBLE, none, this, ids[i]);
    m_btPraise[i].ShowWindow(SW_HIDE);
    m_btPraise[i].SetButtonImage(IDB_PRAISE_USER, u"BT_PRAISE_USER", module);
  }
  m_ImageVersus.LoadImageW(module, u"PNG_USER_VS");
  m_ImageChairMark.LoadImageW(module, u"PNG_CURRENT_CHAIR");
  m_ImageBackLeft.LoadFromResource(module, IDB_PANEL_LEFT);
  m_ImageBackMiddle.LoadFromResource(module, IDB_PANEL_MIDDLE);
  m_ImageBackRight.LoadFromResource(module, IDB_PANEL_RIGHT);
  return 0;
}

void CGameUserView::OnSize(UINT type, int cx, int cy) {
  CGameFrameUserView::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

BOOL CGameUserView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The praise buttons do nothing.
  if (id == IDC_PRAISE_LEFT || id == IDC_PRAISE_RIGHT) return TRUE;
  return CGameFrameUserView::OnCommand(wParam, lParam);
}

void CGameUserView::RectifyControl(int cx, int cy) {
  // Before the buttons exist only the points are computed. Both buttons are placed by the first
  // one's size: at cx 800 and width 60 they start at 310 and 430, each 30 pixels from the middle.
  if (m_btPraise[0].GetSafeHwnd()) {
    CRect rect;
    m_btPraise[0].GetWindowRect(&rect);
    const int w = rect.Width();
    const int h = rect.Height();
    m_btPraise[0].SetWindowPos(nullptr, cx / 2 - w - 30, cy - h - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_btPraise[1].SetWindowPos(nullptr, cx / 2 + 30, cy - h - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  m_ptFlag[0] = CPoint(27, 120);
  m_ptFlag[1] = CPoint(cx - 60, 120);
  m_ptClock[0] = CPoint(70, 130);
  m_ptClock[1] = CPoint(cx - 70, 130);
  const int rows[2] = {0, 50};
  for (WORD chair = 0; chair < 4; ++chair) {
    // Chairs 0 and 1 use the upper row, 2 and 3 the one 50 pixels lower. At cx 800 chair 3's name
    // anchor is (730, 65), the right end of its text, and its face starts at 737, which leaves 15
    // pixels beyond the 48-pixel portrait.
    const int dy = rows[chair / 2];
    const bool right = RightAligned(chair);
    m_ptName[chair] = CPoint(right ? cx - 70 : 70, 15 + dy);
    m_ptLevel[chair] = CPoint(right ? cx - 70 : 70, 40 + dy);
    m_ptChairMark[chair] = CPoint(right ? cx - 13 : 8, 10 + dy);
    m_ptFace[chair] = CPoint(right ? cx - 63 : 15, 10 + dy);
  }
  m_rcScore = CRect(cx / 2 - 50, 6, cx / 2 + 50, 20);
}

BOOL CGameUserView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // An empty client area, as in a minimised window, leaves nothing to paint.
  if (client.IsRectEmpty()) return TRUE;
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap surface;
  surface.CreateCompatibleBitmap(dc, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&surface);
  memory.SetBkMode(TRANSPARENT);
  memory.SetTextColor(RGB(0xFA, 0xFA, 0xFA));
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  if (skin && skin->GetDefaultFont()) memory.SelectObject(CFont::FromHandle(skin->GetDefaultFont()));
  DrawPanel(&memory, client.Width());
  dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back before surface is destroyed. TRUE then tells Windows that the background is done.
  memory.SelectObject(old);
  return TRUE;
}

void CGameUserView::DrawBackground(CDC* dc, int cx) {
  CSkinRenderManager* render = CSkinRenderManager::GetInstance();
  for (CImage* image : {&m_ImageBackLeft, &m_ImageBackMiddle, &m_ImageBackRight}) {
    if (!image->IsNull()) render->RenderImage(*image);
  }
  if (m_ImageBackLeft.IsNull() || m_ImageBackRight.IsNull()) return;
  const int leftWidth = m_ImageBackLeft.GetWidth();
  const int rightX = cx - m_ImageBackRight.GetWidth();
  const int middleWidth = m_ImageBackMiddle.IsNull() ? 0 : m_ImageBackMiddle.GetWidth();
  // Tiles fill the gap between the end pictures, the last one cut to fit: from 100 to 500 with a
  // tile of 150 they start at 100, 250 and 400, the last 100 wide. A middle width of zero skips
  // the loop, which would otherwise never advance.
  for (int x = leftWidth; middleWidth > 0 && x < rightX; x += middleWidth) {
    m_ImageBackMiddle.BitBlt(*dc, x, 0, std::min(middleWidth, rightX - x), m_ImageBackMiddle.GetHeight(), 0, 0);
  }
  m_ImageBackLeft.BitBlt(*dc, 0, 0);
  m_ImageBackRight.BitBlt(*dc, rightX, 0);
}

void CGameUserView::DrawPanel(CDC* dc, int cx) {
  DrawBackground(dc, cx);
  IClientUserItem* users[4] = {};
  if (m_pGameClientView) {
    for (WORD chair = 0; chair < 4; ++chair) users[chair] = m_pGameClientView->GetClientUserItem(chair);
  }
  bool userArea = true;
  bool clockArea = true;
  DrawUsers(dc, users);
  if (users[0] && users[1] && !m_ImageVersus.IsNull()) {
    // The draw call stands before the && so that it runs even after an earlier failure. The calls
    // below keep the same order.
    userArea = m_ImageVersus.DrawImage(dc, cx / 2 - m_ImageVersus.GetWidth() / 2, 20) && userArea;
  }
  if (m_pGameClientView == nullptr) return;
  CGameClientView& view = *m_pGameClientView;
  const BYTE mode = view.GetGameRuleInfo().cbGameMode;
  const bool noUsers = !users[0] && !users[1] && !users[2] && !users[3];
  // With all chairs empty and a kind other than 4, the panel shows the stored names and levels in
  // place of seated users, and the flags use the stored black chair.
  if (noUsers && m_cbKind != 4) {
    userArea = DrawTableNames(dc) && userArea;
    userArea = DrawFlags(dc, m_wBlackUser) && userArea;
  }
  if (m_cbKind == 4 && view.GetBlackUser() != NO_CHAIR) {
    // DrawFlags skips a twinkling chair, so modes without clocks clear the twinkle before the
    // flags are drawn.
    if (!ModeHasClocks(mode)) view.ClearTwinkle();
    userArea = DrawFlags(dc, view.GetBlackUser()) && userArea;
  }
  if (ModeHasClocks(mode)) clockArea = DrawClocks(dc, users, cx) && clockArea;
  // A failed draw leaves the mark set, so the area still counts as changed.
  if (userArea) m_bUserAreaChanged = false;
  if (clockArea) m_bClockAreaChanged = false;
}

void CGameUserView::DrawFace(CDC* dc, CPoint at, IClientUserItem* user) {
  // Without the program's face component: a plain portrait in a frame, its
  // colour taken from the face id.
  static const COLORREF kCoats[] = {RGB(70, 120, 190), RGB(190, 90, 70), RGB(80, 150, 90), RGB(150, 100, 170)};
  const CRect frame(at.x, at.y, at.x + kFaceSize, at.y + kFaceSize);
  dc->FillSolidRect(&frame, RGB(228, 234, 242));
  CBrush coat(kCoats[user->GetFaceID() % 4]);
  CBrush skin(RGB(246, 214, 184));
  // The null pen leaves the ellipses without outlines. The old pen and brush are put back before
  // the local ones are destroyed, and the frame is drawn last so that it lies over the portrait.
  CPen none(PS_NULL, 0, 0);
  CPen* oldPen = dc->SelectObject(&none);
  CBrush* oldBrush = dc->SelectObject(&coat);
  dc->Ellipse(at.x + 7, at.y + 30, at.x + 41, at.y + 62);
  dc->SelectObject(&skin);
  dc->Ellipse(at.x + 15, at.y + 8, at.x + 33, at.y + 28);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  CBrush edge(RGB(150, 170, 200));
  dc->FrameRect(&frame, &edge);
}

void CGameUserView::DrawUsers(CDC* dc, IClientUserItem* const users[4]) {
  CDFontEx nameFont;
  nameFont.CreateFontW(this, u"宋体", 12, 300);
  CDFontEx levelFont;
  levelFont.CreateFontW(this, u"宋体", 12, 600);
  for (WORD chair : {0, 2, 1, 3}) {
    IClientUserItem* user = users[chair];
    if (user == nullptr) continue;
    // The portrait's shoulders reach below its frame.
    const CRect clip(m_ptFace[chair].x, m_ptFace[chair].y, m_ptFace[chair].x + kFaceSize,
                     m_ptFace[chair].y + kFaceSize);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&clip);
    // The view's own face picture comes first; the plain portrait stands in when there is no view
    // or the view reports failure.
    if (m_pGameClientView == nullptr || !m_pGameClientView->DrawUserFacelore(dc, m_ptFace[chair].x, m_ptFace[chair].y, user)) {
      DrawFace(dc, m_ptFace[chair], user);
    }
    // Restoring drops the face clip, which would otherwise cut off the name and level.
    dc->RestoreDC(saved);
    const bool right = RightAligned(chair);
    const UINT align = right ? DT_RIGHT : DT_LEFT;
    CString nickname(user->GetNickName() ? user->GetNickName() : u"");
    if (nickname.GetLength() > kNicknameLength) nickname = nickname.Left(kNicknameLength);
    CRect name = AnchoredRect(m_ptName[chair], kNameWidth, kNameHeight, right);
    nameFont.DrawTextW(dc, nickname.GetString(), &name, kWhite, align | kLine);
    const CString level = m_pGameClientView ? m_pGameClientView->GetUserLevelText(user).Left(kLevelLength) : CString();
    CRect levelArea = AnchoredRect(m_ptLevel[chair], kLevelWidth, kLevelHeight, right);
    levelFont.DrawTextW(dc, level.GetString(), &levelArea, kYellow, align | kLine);
  }
  nameFont.DeleteFont();
  levelFont.DeleteFont();
}

bool CGameUserView::DrawTableNames(CDC* dc) {
  CDFontEx font;
  font.CreateFontW(this, u"宋体", 12, 300);
  for (WORD chair = 0; chair < 4; ++chair) {
    // A stored name may fill all 11 characters without a terminator; the zeroed twelfth one ends
    // the string for the format call.
    WCHAR name[12] = {};
    std::memcpy(name, m_szNames[chair], sizeof(m_szNames[chair]));
    CString text;
    const CString level = m_pGameClientView ? m_pGameClientView->GetLevelText(m_cbLevels[chair]) : CString();
    text.Format(u"%s %s", name, level.GetString());
    const bool right = RightAligned(chair);
    CRect rect = AnchoredRect(m_ptName[chair], kTableNameWidth, kNameHeight, right);
    font.DrawTextW(dc, text.GetString(), &rect, kWhite, (right ? DT_RIGHT : DT_LEFT) | kLine);
  }
  font.DeleteFont();
  return true;
}

bool CGameUserView::DrawFlags(CDC* dc, WORD blackChair) {
  if (m_pGameClientView == nullptr) return false;
  bool drawn = true;
  for (WORD chair = 0; chair < 2; ++chair) {
    if (m_cbKind == 4 && m_pGameClientView->IsTwinkle(chair)) continue;
    // Row 0 is the flag of Black's chair and row 1 the other. The remainder keeps the column below
    // 4, so status 5 picks column 1.
    const int row = chair == blackChair ? 0 : 1;
    const int column = m_pGameClientView->GetFlagStatus(chair) % 4;
    drawn = m_pGameClientView->GetClockFaces().DrawFlag(dc, m_ptFlag[chair].x, m_ptFlag[chair].y, row, column) && drawn;
  }
  return drawn;
}

bool CGameUserView::DrawClocks(CDC* dc, IClientUserItem* const users[4], int cx) {
  CGameClientView& view = *m_pGameClientView;
  const CGameClientEngine* engine = view.GetGameEngine();
  // No engine means nothing to draw, which counts as success.
  if (engine == nullptr) return true;
  bool drawn = true;
  const BYTE status = engine->GetGameStatus();
  if (status == GS_PLAYING) {
    const int offlineX[2] = {82, cx - 130};
    for (WORD chair = 0; chair < 2; ++chair) {
      if (users[chair] == nullptr) continue;
      const CPoint at = m_ptClock[chair];
      drawn = view.GetClockFaces().DrawUserClock(dc, at.x, at.y, view.GetUserClock(chair), view.GetUserSteps(chair),
                                 view.GetClockState(chair), chair == 0) &&
              drawn;
      if (view.IsOfflineShown(chair)) {
        drawn = view.GetClockFaces().DrawOfflineTiming(dc, offlineX[chair], at.y + 30, view.GetOfflineSeconds(chair)) && drawn;
      }
    }
    const WORD current = engine->GetCurrentUser();
    if (current < 4 && !m_ImageChairMark.IsNull()) {
      drawn = m_ImageChairMark.DrawImage(dc, m_ptChairMark[current].x, m_ptChairMark[current].y) && drawn;
    }
  }
  // The score does not depend on play being under way: every status but 3 and GS_FREE draws it.
  if (status != 3 && status != GS_FREE) drawn = DrawScore(dc) && drawn;
  return drawn;
}

bool CGameUserView::DrawScore(CDC* dc) {
  // DrawPanel has checked the view and DrawClocks the engine before this runs. Scores count in
  // halves: 3 and 1 read as "1.5 : 0.5".
  const WORD* score = m_pGameClientView->GetGameEngine()->GetGameScore();
  CString text;
  text.Format(u"%.1f : %.1f", score[0] / 2.0, score[1] / 2.0);
  CDFontEx font;
  font.CreateFontW(this, u"宋体", 12, 600);
  CRect rect = m_rcScore;
  font.DrawTextW(dc, text.GetString(), &rect, kYellow, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  font.DeleteFont();
  return true;
}
