/*
 * Shows the auto-pair panel as a child dialog of the room and passes its button's click on to the
 * room. The host given to CreatePanel supplies the server id, the own user and the level parser;
 * the text methods query them afresh at each drawing, so no copy is kept. All drawing happens in
 * OnEraseBkgnd through DrawPanel, so changed figures appear only after an invalidate that also
 * erases.
 */
#include "lobby/room/CAutoPairServerView.h"

#include "image/CDFontEx.h"
#include "lobby/base/CGameServerItem.h"
#include "lobby/base/CServerListData.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/rosterly/IPlazaRosterly.h"

namespace {

constexpr UINT IDB_AUTO_PAIR_BACK = 260;
constexpr UINT IDB_AUTO_PAIR_PLAY = 234;
constexpr int PLAY_WIDTH = 125;
constexpr int PLAY_HEIGHT = 50;
// DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX keeps an ampersand in a level
// name from becoming an underline.
constexpr UINT TEXT_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

} // namespace

CAutoPairServerView::CAutoPairServerView() = default;

CAutoPairServerView::~CAutoPairServerView() = default;

BOOL CAutoPairServerView::CreatePanel(IRoomPanelHost* host, CWnd* room) {
  // Stored before the window exists, so an erase during creation already finds the host.
  m_pHost = host;
  return Create(IDD_AUTO_PAIR_VIEW, room);
}

BOOL CAutoPairServerView::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageBack.LoadFromResource(this, module, IDB_AUTO_PAIR_BACK);
  m_ImageTable.LoadImageW(module, u"PNG_AUTO_PAIR_TABLE");
  m_btPlay.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_AUTO_PAIR_PLAY);
  m_btPlay.SetButtonImage(IDB_AUTO_PAIR_PLAY, module, false);
  CRect client;
  GetClientRect(&client);
  // The button was created with an empty rectangle, and OnSize skips its placing while the button
  // has no window; this call gives it its first position.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  return TRUE;
}

void CAutoPairServerView::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_btPlay.GetSafeHwnd() == nullptr)
    return;
  // No window to insert after: the top of the z-order.
  m_btPlay.SetWindowPos(nullptr, (cx - PLAY_WIDTH) / 2, int(cy * 0.75), PLAY_WIDTH, PLAY_HEIGHT,
                        SWP_NOREDRAW);
}

BOOL CAutoPairServerView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != IDC_AUTO_PAIR_PLAY)
    return CDialog::OnCommand(wParam, lParam);
  // The panel starts no search itself; the click reaches the parent as its own rated-game command,
  // and SendMessage waits until the parent has handled it.
  if (CWnd* room = GetParent())
    room->SendMessage(WM_COMMAND, IDC_RATED_GAME, 0);
  return TRUE;
}

BOOL CAutoPairServerView::PreTranslateMessage(MSG* msg) {
  if (DeliverDialogKeys(msg, true))
    return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

CString CAutoPairServerView::GetPopulationText() const {
  CServerListData* list = CServerListData::GetInstance();
  const CGameServerItem* server =
      list != nullptr && m_pHost != nullptr ? list->SearchGameServer(m_pHost->GetPanelServerID()) : nullptr;
  CString text;
  // NOTE: a server the list does not know counts as empty: the player and his opponent.
  text.Format(u"自动匹配同级对手\n房间人数：%d", int((server != nullptr ? server->m_GameServer.dwOnLineCount : 0) + 2));
  return text;
}

CString CAutoPairServerView::GetStrengthText() const {
  IClientUserItem* self = m_pHost != nullptr ? m_pHost->GetPanelSelfUser() : nullptr;
  // The empty text also tells DrawPanel to leave out the band and both lines.
  if (self == nullptr)
    return CString();
  IGameLevelParser* parser = m_pHost->GetPanelLevelParser();
  // Without a parser, or with no name for the level, the level stays blank and the rating is still
  // shown.
  const LPCWSTR level = parser != nullptr ? parser->GetLevelDescribe(self) : nullptr;
  CString text;
  text.Format(u"我的棋力：%s    等级分：%d", level != nullptr ? level : u"", int(self->GetRatingScore()));
  return text.Left(31);
}

CString CAutoPairServerView::GetRecordText() const {
  IClientUserItem* self = m_pHost != nullptr ? m_pHost->GetPanelSelfUser() : nullptr;
  if (self == nullptr)
    return CString();
  // A reference into the user's own score block, read at once and not kept.
  const tagUserScore& score = self->GetUserScoreBlock();
  CString text;
  text.Format(u"胜局：%d   负局：%d   和局：%d", int(score.dwWinCount), int(score.dwLostCount), int(score.dwDrawCount));
  return text.Left(49);
}

void CAutoPairServerView::DrawPanel(CDC* dc, int width, int height) {
  if (!m_ImageBack.IsNull())
    m_ImageBack.DrawImageTile(dc, 0, 0, width, height);
  // The picture's centre lies at half the width and 45 percent of the height, which leaves room
  // for the button below.
  if (!m_ImageTable.IsNull())
    m_ImageTable.DrawImage(dc, int(width * 0.5 - m_ImageTable.GetWidth() * 0.5),
                           int(height * 0.45 - m_ImageTable.GetHeight() * 0.5));
  CRect population(20, 20, 400, 120);
  CDFontEx::DrawTextW(this, dc, 16, 500, GetPopulationText(), &population, RGB(255, 255, 0),
                      DT_LEFT | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
  const CString strength = GetStrengthText();
  if (strength.IsEmpty())
    return;
  // The band is 360 pixels wide and tied to the bottom edge. In 800 by 600 it spans x 220 to 580
  // and y 540 to 595, with the text lines at 550 to 570 and 570 to 590.
  const int left = int(width * 0.5 - 180), right = int(width * 0.5 + 180);
  CBrush band(RGB(50, 200, 200));
  CBrush* old = dc->SelectObject(&band);
  ::SelectObject(dc->m_hDC, ::GetStockObject(NULL_PEN));
  dc->RoundRect(left, height - 60, right, height - 5, 5, 5);
  // The brush must leave the DC before it is destroyed at the end of this method.
  dc->SelectObject(old);
  CRect first(left, height - 50, right, height - 30);
  CDFontEx::DrawTextW(this, dc, 16, 600, strength, &first, RGB(0, 0, 255), TEXT_FORMAT);
  CRect second(left, height - 30, right, height - 10);
  CDFontEx::DrawTextW(this, dc, 16, 600, GetRecordText(), &second, RGB(0, 0, 255), TEXT_FORMAT);
}

BOOL CAutoPairServerView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // The whole panel is composed in memory and copied in one step, so background, picture and text
  // do not flicker one after another.
  CDC buffer;
  buffer.CreateCompatibleDC(dc);
  CBitmap surface;
  surface.CreateCompatibleBitmap(dc, client.Width(), client.Height());
  CBitmap* old = buffer.SelectObject(&surface);
  buffer.SetBkMode(TRANSPARENT);
  DrawPanel(&buffer, client.Width(), client.Height());
  dc->BitBlt(0, 0, client.Width(), client.Height(), &buffer, 0, 0, SRCCOPY);
  // Frees the bitmap from the DC, since surface is destroyed before buffer and GDI refuses to
  // delete a selected bitmap.
  buffer.SelectObject(old);
  return TRUE;
}
