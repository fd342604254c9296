/*
 * Shows the knockout bracket of a rapid match, in which 32 places feed 64 lines and pairs of lines
 * meet in 31 games. BuildGeometry fixes the line coordinates once, while UpdateMatchTable turns
 * the users and states held by the match panel into line marks, game flags and round times.
 * Drawing and hit testing share those arrays but read names, user ids and flowers straight from
 * the panel, so UpdateMatchTable has to run again after a state changes. A click on a place leads
 * through the flower menu to OnCommand, and a click on a game asks the main window for its
 * manuals.
 */
#include "lobby/services/CDlgMatchTable.h"

#include <cstring>

#include "image/CDFontEx.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/IServiceHost.h"
#include "platform/atl/CImage.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CPen.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/rosterly/IClientUserItem.h"
#include "lobby/base/FixedText.h"

namespace {

// First line of each group in the line order.
constexpr int ROUND_ONE = 0;
// Each group starts where the one before it ends: 32 lines, then 16, 8, 4, 2 and 2. Within a group
// the left half's lines come first, which is what the index arithmetic in marking and drawing
// relies on.
constexpr int ROUND_TWO = 32;
constexpr int ROUND_THREE = 48;
constexpr int SEMI_FINAL = 56;
constexpr int INTO_FINAL = 60;
constexpr int CHAMPION = 62;

// Equals the step of the first-round lines in BuildGeometry. Names, flowers and hit testing use it
// too, so they drift off the lines if just one of the two changes.
constexpr int PLACE_ROW_HEIGHT = 38;
// A choice is offered only below its limit, so no choice takes a place past 50 flowers: 49 + 1, 45
// + 5 and 40 + 10 all end at 50.
constexpr BYTE MAX_FLOWERS_ONE = 50;
constexpr BYTE MAX_FLOWERS_FIVE = 46;
constexpr BYTE MAX_FLOWERS_TEN = 41;

// Two characters of a text read as a number: leading digits, 0 for none.
int ReadTwoDigits(const CString& text, int index) {
  int value = 0;
  // Stops at the end of the text as well, so a short or empty start time gives 0 instead of
  // reading past it.
  for (int i = index; i < index + 2 && i < text.GetLength(); ++i) {
    const WCHAR c = text.GetString()[i];
    if (c < u'0' || c > u'9')
      break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Prefers the user of the panel's own server view and falls back to the logon data. 0 means
// neither is there; it matches no occupied place, because those have a non-zero id.
DWORD OwnUserID(CDlgMatch* panel) {
  if (panel != nullptr && panel->GetServerViewItem() != nullptr)
    if (IClientUserItem* me = panel->GetServerViewItem()->GetMeUserItem())
      return me->GetUserID();
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
}

}  // namespace

CDlgMatchTable::CDlgMatchTable() : CDlgMatchItem(IDD_MATCH_TABLE) { m_cbIconIndex = 1; }

CDlgMatchTable::~CDlgMatchTable() = default;

BOOL CDlgMatchTable::OnInitDialog() {
  CDlgMatchItem::OnInitDialog();
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageBackground.LoadImageW(module, TEXT("PNG_MATCH_BACKGROUND"));
  m_ImageTable.LoadImageW(module, TEXT("PNG_MATCH_TABLE"));
  m_ImageGame.LoadImageW(module, TEXT("PNG_MATCH_GAME"));
  m_ImageFlower.LoadImageW(module, TEXT("PNG_MATCH_FLOWER"));
  m_ImageNumber.LoadImageW(module, TEXT("PNG_MATCH_NUMBER"));
  // The coordinates never depend on the match, so once is enough. Until this has run, m_Lines is
  // all zero and each marked line would collapse into the corner.
  BuildGeometry();
  UpdateMatchTable();
  return TRUE;
}

// Only a rapid match is shown here. For the two society types the main window is asked to open the
// matching page, and the answer is false.
bool CDlgMatchTable::OnShowItem() {
  const BYTE type = m_pDlgMatch != nullptr ? m_pDlgMatch->GetMatchInfo().cbMatchType : 0;
  if (type == MATCH_TYPE_RAPID)
    return true;
  if (CWnd* main = IServiceHost::GetOpenHostWindow()) {
    if (type == MATCH_TYPE_SOCIETY_CHALLENGE)
      main->SendMessage(WM_SHOW_SOCIETY_CHALLENGE, 0, 0);
    else if (type == MATCH_TYPE_SOCIETY_EXCHANGE)
      main->SendMessage(WM_SHOW_SOCIETY_EXCHANGE, 0, 0);
  }
  return false;
}

// Geometry and marks.

void CDlgMatchTable::BuildGeometry() {
  struct Round {
    int first;        // first line of the round
    int perHalf;      // lines per half
    DWORD leftX1, leftX2, rightX1, rightX2;
    DWORD top, step;  // y of line k: top + step * k
    DWORD drop;       // third point: down for even k, up for odd k
  };
  const Round rounds[] = {
      {ROUND_ONE, 16, 209, 253, 720, 676, 41, 38, 19},
      {ROUND_TWO, 8, 253, 297, 676, 632, 60, 76, 38},
      {ROUND_THREE, 4, 297, 341, 632, 588, 98, 152, 76},
      {SEMI_FINAL, 2, 341, 385, 588, 544, 174, 304, 152},
  };
  for (const Round& round : rounds) {
    for (int half = 0; half < 2; ++half) {
      for (int k = 0; k < round.perHalf; ++k) {
        tagBracketLine& line = m_Lines[round.first + half * round.perHalf + k];
        line.x1 = half == 0 ? round.leftX1 : round.rightX1;
        line.x2 = line.x3 = half == 0 ? round.leftX2 : round.rightX2;
        line.y1 = line.y2 = round.top + round.step * DWORD(k);
        // Even lines turn down and odd ones up, so the two lines of a pair end in the same point.
        line.y3 = k % 2 == 0 ? line.y2 + round.drop : line.y2 - round.drop;
      }
    }
  }
  m_Lines[INTO_FINAL] = {385, 326, 464, 326, 464, 326};
  m_Lines[INTO_FINAL + 1] = {544, 326, 464, 326, 464, 326};
  // Both halves share one path up from the centre. It is stored twice so that the index alone
  // tells DrawBracket the champion's half and colour.
  m_Lines[CHAMPION] = {464, 326, 464, 326, 464, 193};
  m_Lines[CHAMPION + 1] = m_Lines[CHAMPION];
}

int CDlgMatchTable::GetGameLines(int game, int& line1, int& line2) {
  int first = 0;
  if (game < 16)
    first = ROUND_ONE + 2 * game;
  else if (game < 24)
    first = ROUND_TWO + 2 * (game - 16);
  else if (game < 28)
    first = ROUND_THREE + 2 * (game - 24);
  else if (game < 30)
    first = SEMI_FINAL + 2 * (game - 28);
  else
    first = INTO_FINAL;
  line1 = first;
  line2 = first + 1;
  return first;
}

// The corner lies about 12 pixels left of and above the point where the game's two lines meet.
// Game 0 meets at (253, 60) and its icon starts at (241, 48). These numbers are written out, so
// they must follow any change in BuildGeometry.
CPoint CDlgMatchTable::GetGamePosition(int game) {
  if (game < 16)
    return CPoint(game < 8 ? 241 : 664, 48 + 76 * (game % 8));
  if (game < 24)
    return CPoint(game < 20 ? 285 : 620, 86 + 152 * ((game - 16) % 4));
  if (game < 28)
    return CPoint(game < 26 ? 329 : 576, 161 + 305 * ((game - 24) % 2));
  if (game < 30)
    return CPoint(game == 28 ? 373 : 532, 314);
  return CPoint(453, 314);
}

void CDlgMatchTable::UpdateMatchTable() {
  // Cleared before the panel is checked, so a page without a panel, or a match of another type,
  // keeps no marks or times from before.
  std::memset(m_cbLineMark, 0, sizeof m_cbLineMark);
  std::memset(m_cbGameFlag, 0, sizeof m_cbGameFlag);
  std::memset(m_szRoundTime, 0, sizeof m_szRoundTime);
  if (m_pDlgMatch == nullptr)
    return;
  for (int place = 0; place < MATCH_PLACE_COUNT; ++place) {
    if (m_pDlgMatch->GetPlaceUserID(place) == 0)
      continue;
    const BYTE state = m_pDlgMatch->GetPlaceState(place);
    const int half = place / 16;
    m_cbLineMark[ROUND_ONE + place] = state >= 1 ? MARK_WON : MARK_LOST;
    if (state >= 1)
      m_cbLineMark[ROUND_TWO + place / 2] = state >= 2 ? MARK_WON : MARK_LOST;
    if (state >= 2)
      m_cbLineMark[ROUND_THREE + place / 4] = state >= 3 ? MARK_WON : MARK_LOST;
    if (state >= 3)
      m_cbLineMark[SEMI_FINAL + place / 8] = state >= 4 ? MARK_WON : MARK_LOST;
    // Reaching the final marks this line as won whether or not the final is won; only state 5 adds
    // the champion's line.
    if (state >= 4)
      m_cbLineMark[INTO_FINAL + half] = MARK_WON;
    if (state == 5)
      m_cbLineMark[CHAMPION + half] = MARK_WON;
  }
  for (int game = 0; game < GAME_COUNT; ++game) {
    int line1 = 0, line2 = 0;
    GetGameLines(game, line1, line2);
    // A game can be opened once both of its lines are marked, that is, when both players have
    // reached it.
    m_cbGameFlag[game] = m_cbLineMark[line1] != MARK_NONE && m_cbLineMark[line2] != MARK_NONE ? 1 : 0;
  }
  const tagMatchInfo& info = m_pDlgMatch->GetMatchInfo();
  if (info.cbMatchType == MATCH_TYPE_RAPID)
    ComputeRoundTimes(info);
}

void CDlgMatchTable::ComputeRoundTimes(const tagMatchInfo& info) {
  // The hour is read at characters 11-12 of the start time and the minute at 14-15. Each round
  // lasts twice the base time plus 9 minutes: with a base time of 20 and a start at 19:30, the
  // second round is at 20:19.
  const CString start = FixedText(info.szStartTime, 32);
  const int startMinutes = ReadTwoDigits(start, 11) * 60 + ReadTwoDigits(start, 14);
  const int roundMinutes = 2 * int(info.wBaseTime) + 9;
  for (int round = 0; round < ROUND_COUNT; ++round) {
    const int minutes = startMinutes + round * roundMinutes;
    CString text;
    // The hour wraps at midnight, so 1459 minutes become 00:19. Five characters and the terminator
    // fill the six of m_szRoundTime.
    text.Format(TEXT("%02d:%02d"), (minutes / 60) % 24, minutes % 60);
    CopyFixedText(m_szRoundTime[round], 6, text);
  }
}

// Mouse.

int CDlgMatchTable::HitTestPlace(CPoint point) const {
  // 628 is the lower edge of the last row: 20 + 16 * 38.
  if (m_pDlgMatch == nullptr || point.y >= 628)
    return -1;
  int half = -1;
  if (point.x >= 70 && point.x <= 205)
    half = 0;
  else if (point.x >= 725 && point.x <= 860)
    half = 1;
  if (half < 0)
    return -1;
  // For example, the point (730, 100) is in the right half, row (100 - 20) / 38 = 2, so place 18.
  // An empty place counts as no hit.
  const int row = (point.y - 20) / PLACE_ROW_HEIGHT;
  if (row < 0 || row >= 16)
    return -1;
  const int place = half * 16 + row;
  return m_pDlgMatch->GetPlaceUserID(place) != 0 ? place : -1;
}

// Icons of unflagged games are not drawn, so they are skipped here too. Both edges of the square
// count as inside.
int CDlgMatchTable::HitTestGame(CPoint point) const {
  for (int game = 0; game < GAME_COUNT; ++game) {
    if (m_cbGameFlag[game] == 0)
      continue;
    const CPoint corner = GetGamePosition(game);
    if (point.x >= corner.x && point.x <= corner.x + GAME_ICON_SIZE && point.y >= corner.y &&
        point.y <= corner.y + GAME_ICON_SIZE)
      return game;
  }
  return -1;
}

BOOL CDlgMatchTable::OnSetCursor(CWnd*, UINT, UINT) {
  CPoint point;
  ::GetCursorPos(&point);
  // GetCursorPos answers in screen coordinates, while the hit tests expect client ones.
  ScreenToClient(&point);
  m_nHoverPlace = HitTestPlace(point);
  m_nHoverGame = HitTestGame(point);
  const bool hand = m_nHoverPlace >= 0 || m_nHoverGame >= 0;
  ::SetCursor(::LoadCursor(nullptr, hand ? IDC_HAND : IDC_ARROW));
  // Windows drops a leave request once it has delivered the notice, so OnMouseLeave clears the
  // flag and the next move over the page asks again.
  if (!m_bLeaveTracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_bLeaveTracking = ::TrackMouseEvent(&track) != FALSE;
  }
  // TRUE stops the default handling, which would put the class cursor back.
  return TRUE;
}

void CDlgMatchTable::OnMouseLeave() {
  m_bLeaveTracking = false;
  m_nHoverPlace = -1;
  m_nHoverGame = -1;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CDlgMatchTable::OnLButtonUp(UINT, CPoint point) {
  m_nHoverPlace = HitTestPlace(point);
  m_nHoverGame = HitTestGame(point);
  if (m_pDlgMatch != nullptr) {
    const tagMatchInfo& info = m_pDlgMatch->GetMatchInfo();
    // Flowers go only to other players, and only while the match is unfinished. The name columns
    // and the game icons do not overlap, so a click on one's own place opens nothing.
    if (m_nHoverPlace >= 0 && info.cbMatchType == MATCH_TYPE_RAPID && info.cbMatchStatus < MATCH_STATUS_FINISHED &&
        m_pDlgMatch->GetPlaceUserID(m_nHoverPlace) != OwnUserID(m_pDlgMatch)) {
      // Kept apart from the hover place, which is reset below, because OnCommand needs it when the
      // menu's command arrives.
      m_nMenuPlace = m_nHoverPlace;
      const BYTE flowers = m_pDlgMatch->GetPlaceFlowers(m_nMenuPlace);
      if (flowers < MAX_FLOWERS_ONE)
        TrackFlowerMenu(flowers);
    } else if (m_nHoverGame >= 0) {
      m_nManualGame = m_nHoverGame;
      if (CWnd* main = IServiceHost::GetOpenHostWindow()) {
        // The message carries the addresses of these locals. That holds only because SendMessage
        // returns after the message is handled; a posted message would find them gone.
        DWORD matchID = info.dwMatchID;
        DWORD game = DWORD(m_nManualGame);
        main->SendMessage(WM_SHOW_MATCH_MANUALS, reinterpret_cast<WPARAM>(&matchID),
                          reinterpret_cast<LPARAM>(&game));
      }
    }
  }
  m_nHoverPlace = -1;
  m_nHoverGame = -1;
}

void CDlgMatchTable::TrackFlowerMenu(BYTE flowers) {
  CSkinMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(IDM_MATCH_FLOWER_1, TEXT("向选手献花"));
  if (flowers < MAX_FLOWERS_FIVE)
    menu.AppendMenu(IDM_MATCH_FLOWER_5, TEXT("向选手献5朵花"));
  if (flowers < MAX_FLOWERS_TEN)
    menu.AppendMenu(IDM_MATCH_FLOWER_10, TEXT("向选手献10朵花"));
  menu.TrackPopupMenu(this);
  menu.DestroyMenu();
}

int CDlgMatchTable::AskFlowers(LPCTSTR text) {
  return ServiceMission::ShowBox(this, text, MB_ICONQUESTION | MB_YESNO, 0);
}

BOOL CDlgMatchTable::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The three flower commands have consecutive ids, which this range test needs. Without a place
  // chosen by a click, the command goes straight to the base class.
  if (id < IDM_MATCH_FLOWER_1 || id > IDM_MATCH_FLOWER_10 || m_nMenuPlace < 0 || m_pDlgMatch == nullptr)
    return CDlgMatchItem::OnCommand(wParam, lParam);
  struct Offer {
    UINT command;
    BYTE count;
    LPCTSTR format;
  };
  const Offer offers[] = {
      {IDM_MATCH_FLOWER_1, 1,
       TEXT("您希望花费100银两给选手【%s】送花吗? 送花成功会增加对方的魅力值和自己的财力值!")},
      {IDM_MATCH_FLOWER_5, 5,
       TEXT("您希望花费500银两给选手【%s】送5朵花吗? 送花成功会增加对方的魅力值和自己的财力值!")},
      {IDM_MATCH_FLOWER_10, 10,
       TEXT("您希望花费1000银两给选手【%s】送10朵花吗? 送花成功会增加对方的魅力值和自己的财力值!")},
  };
  for (const Offer& offer : offers) {
    if (offer.command != id)
      continue;
    CString text;
    // Format takes variable arguments, so the name must be passed as a plain pointer, not as a
    // CString object.
    text.Format(offer.format, static_cast<LPCTSTR>(m_pDlgMatch->GetPlaceNickName(m_nMenuPlace)));
    if (AskFlowers(text) == IDYES)
      m_pDlgMatch->SendFlowers(m_pDlgMatch->GetPlaceUserID(m_nMenuPlace), offer.count);
  }
  return CDlgMatchItem::OnCommand(wParam, lParam);
}

// Drawing.

BOOL CDlgMatchTable::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // The page is composed in memory and copied in one go, so the window never shows it half drawn.
  CImage image;
  image.Create(client.Width(), client.Height(), 32);
  CDC* imageDC = CDC::FromHandle(image.GetDC());
  imageDC->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  m_ImageBackground.DrawImage(imageDC, 10, 5);
  m_ImageTable.DrawImage(imageDC, 15, 15);
  if (m_pDlgMatch != nullptr && m_pDlgMatch->GetMatchInfo().cbMatchType == MATCH_TYPE_RAPID)
    DrawBracket(imageDC);
  // Pairs with GetDC above; CImage counts the two calls.
  image.ReleaseDC();
  image.BitBlt(dc->GetSafeHdc(), 0, 0, SRCCOPY);
  // Tells Windows that the background is done, so it does not erase over the picture.
  return TRUE;
}

// Needs a panel, which OnEraseBkgnd has checked. The order sets what lies on top: game icons come
// after the lines so that they cover the joints.
void CDlgMatchTable::DrawBracket(CDC* dc) {
  constexpr UINT TEXT_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  // Names and times stand on the bracket picture itself.
  dc->SetBkMode(TRANSPARENT);
  // The first four rounds show their time once in each half; the final has a single box in the
  // centre.
  const int timeLeft[ROUND_COUNT - 1][2] = {{234, 657}, {278, 613}, {322, 569}, {366, 525}};
  for (int round = 0; round < ROUND_COUNT - 1; ++round)
    for (int half = 0; half < 2; ++half) {
      CRect box(timeLeft[round][half], 6, timeLeft[round][half] + 40, 18);
      CDFontEx::DrawTextW(this, dc, 10, 200, GetRoundTime(round), &box, RGB(255, 0, 0), TEXT_FORMAT);
    }
  CRect finalBox(445, 6, 485, 18);
  CDFontEx::DrawTextW(this, dc, 10, 200, GetRoundTime(ROUND_COUNT - 1), &finalBox, RGB(255, 0, 0), TEXT_FORMAT);

  for (int place = 0; place < MATCH_PLACE_COUNT; ++place) {
    if (m_pDlgMatch->GetPlaceUserID(place) == 0)
      continue;
    const int x = place < 16 ? 76 : 725;
    const int y = 34 + PLACE_ROW_HEIGHT * (place % 16);
    CRect box(x, y, x + 128, y + 30);
    CDFontEx::DrawTextW(this, dc, 12, 400, m_pDlgMatch->GetPlaceNickName(place), &box, RGB(255, 255, 0),
                        TEXT_FORMAT);
  }

  for (int index = 0; index < LINE_COUNT; ++index) {
    if (m_cbLineMark[index] == MARK_NONE)
      continue;
    const tagBracketLine& line = m_Lines[index];
    // The line into the final and the champion's line take their half's colour.
    bool left = false;
    if (index < ROUND_TWO)
      left = index < 16;
    else if (index < ROUND_THREE)
      left = index - ROUND_TWO < 8;
    else if (index < SEMI_FINAL)
      left = index - ROUND_THREE < 4;
    else if (index < INTO_FINAL)
      left = index - SEMI_FINAL < 2;
    else
      left = (index - INTO_FINAL) % 2 == 0;
    // Left is red and right is blue, in full colour for a won line and pale for the other mark.
    COLORREF colour = 0;
    if (m_cbLineMark[index] == MARK_WON)
      colour = left ? RGB(255, 0, 0) : RGB(0, 0, 255);
    else
      colour = left ? RGB(255, 200, 200) : RGB(200, 200, 255);
    CPen pen(PS_SOLID, 3, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(int(line.x1), int(line.y1));
    dc->LineTo(int(line.x2), int(line.y2));
    dc->LineTo(int(line.x3), int(line.y3));
    // The pen is destroyed at the end of each pass, and a GDI pen must not be deleted while it is
    // selected.
    dc->SelectObject(old);
  }

  for (int game = 0; game < GAME_COUNT; ++game)
    if (m_cbGameFlag[game] != 0) {
      const CPoint corner = GetGamePosition(game);
      m_ImageGame.DrawImage(dc, corner.x, corner.y);
    }

  for (int place = 0; place < MATCH_PLACE_COUNT; ++place) {
    const BYTE flowers = m_pDlgMatch->GetPlaceFlowers(place);
    if (m_pDlgMatch->GetPlaceUserID(place) == 0 || flowers == 0)
      continue;
    const int half = place / 16;
    m_ImageFlower.DrawImage(dc, 25 + 840 * half, 28 + PLACE_ROW_HEIGHT * (place % 16));
    // A single flower is shown by the picture alone; the count appears from 2 on.
    if (flowers >= 2)
      DrawNumber(dc, 50 + 840 * half, 33 + PLACE_ROW_HEIGHT * (place % 16), flowers);
  }
}

void CDlgMatchTable::DrawNumber(CDC* dc, int x, int y, int value) {
  if (m_ImageNumber.IsNull())
    return;
  // The strip holds 12 frames of equal width, with 0 to 9 first. The value 12 draws frame 1 at x
  // and frame 2 one width further. Negative values have no frame.
  const int width = m_ImageNumber.GetWidth() / 12;
  const int height = m_ImageNumber.GetHeight();
  CString digits;
  digits.Format(TEXT("%d"), value);
  for (int i = 0; i < digits.GetLength(); ++i) {
    const int frame = digits.GetString()[i] - u'0';
    m_ImageNumber.DrawImage(dc, x + i * width, y, width, height, frame * width, 0);
  }
}
