/*
 * Keeps the state of one table (its status, seated users, hover and press) and paints it at the
 * origin of a table-sized picture. The setters store a change and ask the frame, through Redraw,
 * to repaint this table's cell; the frame's painting then comes back into DrawTableView.
 * InitTableView has to run first, because it supplies the table number and the frame to notify.
 * Positions, pictures and switches come from the layout passed to each drawing call, so the view
 * holds no pictures itself.
 */
#include "lobby/room/CTableView.h"

#include <cstring>

#include "lobby/room/CTableResource.h"
#include "lobby/room/ITableViewFrame.h"
#include "platform/facelore/IFaceItemControl.h"
#include "platform/mfc/CDC.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/tablecraft/UserFace.h"

namespace {

constexpr COLORREF kFrameGrey = RGB(125, 125, 125);
constexpr UINT kBoxFormat = DT_SINGLELINE | DT_END_ELLIPSIS | DT_LEFT | DT_VCENTER;

struct ModeText {
  LPCWSTR text;
  COLORREF color;
};

// Indexed directly by the table mode, so the order has to follow the mode values. A mode of 8 or
// more draws no label.
constexpr ModeText kModeTexts[] = {
    {u"直播", RGB(255, 128, 0)},   {u"习题", RGB(255, 128, 0)},   {u"竞猜", RGB(255, 128, 0)},
    {u"比赛", RGB(255, 0, 0)},     {u"讲解", RGB(255, 255, 0)},   {u"段位", RGB(255, 255, 0)},
    {u"练习", RGB(255, 255, 255)}, {u"联棋", RGB(255, 255, 255)},
};

// Indexed by the game state minus 1 once IsBusyState has passed, so the order has to follow the
// state values.
constexpr ModeText kStateTexts[] = {
    {u"进行", RGB(230, 0, 0)}, {u"复盘", RGB(230, 128, 0)}, {u"结束", RGB(200, 200, 200)}};

// Relies on the state constants being ordered: whatever lies between the two bounds counts as
// busy.
bool IsBusyState(BYTE state) { return state >= TABLE_STATE_PLAYING && state <= TABLE_STATE_ENDED; }

// Without global user info the answer is 0, which DrawTableView takes as "no own user".
DWORD OwnUserID() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
}

void DrawBoxText(CDC* dc, LPCWSTR text, CRect box, COLORREF color, UINT format) {
  dc->SetTextColor(color);
  dc->DrawText(text, -1, &box, format);
}

} // namespace

CTableView::CTableView() { ResetTableStatus(m_TableStatus); }

CTableView::~CTableView() = default;

// The memset has to come first, as it would wipe the four constants set after it.
void CTableView::ResetTableStatus(tagTableStatus& status) {
  std::memset(&status, 0, sizeof(status));
  status.cbTableMode = TABLE_MODE_NONE;
  status.cbGameState = TABLE_STATE_FREE;
  status.cbTableMark = TABLE_MARK_NONE;
  status.cbTableCode = TABLE_CODE_FRESH;
}

// Each pointer is cast to its interface before it becomes void*, so the caller must cast back to
// that same interface. No reference is counted here: one Release deletes the view for all holders.
void* CTableView::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_ITableView)
    return static_cast<ITableView*>(this);
  if (guid == IID_IUnknownEx)
    return static_cast<IUnknownEx*>(this);
  return nullptr;
}

// Counts the empty chairs and reports the lowest one, or 0xFFFF when the table is full. With four
// chairs and users on 0 and 2 it returns 2 and reports chair 1.
WORD CTableView::GetNullChairCount(WORD* firstChair) {
  WORD count = 0;
  WORD first = 0xFFFF;
  // The chair count comes from the caller unchecked, so the loop is also bounded by the size of
  // the array.
  for (WORD i = 0; i < m_wChairCount && i < TABLE_CHAIR_COUNT; ++i) {
    if (m_pIClientUserItem[i] != nullptr)
      continue;
    if (count++ == 0)
      first = i;
  }
  if (firstChair != nullptr)
    *firstChair = first;
  return count;
}

// Sets the table number and a fresh status, but leaves the seated users as they are. The chair
// count given here holds until SetTableStatus derives it anew from the mode.
void CTableView::InitTableView(WORD tableId, WORD chairCount, IUnknownEx* frame) {
  m_wTableID = tableId;
  m_wChairCount = chairCount;
  ResetTableStatus(m_TableStatus);
  m_wHoverChair = 0xFFFF;
  m_cbMouseDown = 0;
  m_pITableViewFrame =
      frame != nullptr ? static_cast<ITableViewFrame*>(frame->QueryInterface(IID_ITableViewFrame, VER_IUnknownEx))
                       : nullptr;
}

// Checked against the array, not the table's chair count, so chairs 2 and 3 of a two-chair table
// may be asked for and read as stored.
IClientUserItem* CTableView::GetClientUserItem(WORD chair) {
  return chair < TABLE_CHAIR_COUNT ? m_pIClientUserItem[chair] : nullptr;
}

// The view stores the pointer without owning it; null empties the chair. Setting the same user
// again still repaints, unlike the setters below that stop on an equal value.
bool CTableView::SetClientUserItem(WORD chair, IClientUserItem* user) {
  if (chair >= TABLE_CHAIR_COUNT)
    return false;
  m_pIClientUserItem[chair] = user;
  Redraw();
  return true;
}

void CTableView::SetMouseDown(BYTE mouseDown) {
  if (m_cbMouseDown == mouseDown)
    return;
  m_cbMouseDown = mouseDown;
  Redraw();
}

void CTableView::SetTableFlag(BYTE flag) {
  if (m_cbTableFlag == flag)
    return;
  m_cbTableFlag = flag;
  Redraw();
}

void CTableView::SetHoverChair(WORD chair) {
  if (m_wHoverChair == chair)
    return;
  m_wHoverChair = chair;
  Redraw();
}

// The mode also decides the chair count: 4 for TABLE_MODE_FOUR_CHAIRS, 2 for any other, replacing
// the count from InitTableView.
void CTableView::SetTableStatus(const tagTableStatus* status) {
  if (status == nullptr)
    return;
  // A caller may edit the status got from GetTableStatus in place and pass it back; memcpy must
  // not copy a block onto itself.
  if (status != &m_TableStatus)
    std::memcpy(&m_TableStatus, status, sizeof(m_TableStatus));
  m_wChairCount = m_TableStatus.cbTableMode == TABLE_MODE_FOUR_CHAIRS ? 4 : 2;
  Redraw();
}

void CTableView::Redraw() {
  if (m_pITableViewFrame != nullptr)
    m_pITableViewFrame->UpdateTableView(m_wTableID);
}

namespace {

// Centres the face square in the chair: a chair 60 wide at left 10 puts the face at 10 + (60 - 48)
// / 2 = 16. A chair smaller than the face gives a negative margin, so the face sticks out evenly.
CPoint FacePlace(const CRect& chairRect) {
  return CPoint(chairRect.left + (chairRect.Width() - TABLE_FACE_SIZE) / 2,
                chairRect.top + (chairRect.Height() - TABLE_FACE_SIZE) / 2);
}

} // namespace

void CTableView::DrawUserFace(CDC* dc, IFaceItemControl* faces, const CRect& chairRect, IClientUserItem* user) {
  if (faces == nullptr)
    return;
  const CPoint at = FacePlace(chairRect);
  DrawClientUserFace(*faces, dc, at.x, at.y, *user, false);
}

void CTableView::DrawTableNumber(CDC* dc, CTableResource* layout) {
  const CPoint& centre = layout->m_ptTableID;
  if (!layout->m_ImageNumberBK.IsNull())
    layout->m_ImageNumberBK.DrawImage(dc, centre.x - layout->m_ImageNumberBK.GetWidth() / 2,
                                      centre.y - layout->m_ImageNumberBK.GetHeight() / 2);
  if (layout->m_ImageNumberNB.IsNull())
    return;
  // The number picture is a strip of ten digits of equal width, with digit d starting at d * w.
  const int w = layout->m_ImageNumberNB.GetWidth() / 10;
  const int h = layout->m_ImageNumberNB.GetHeight();
  // Tables count from 0 but are shown from 1, so there is at least one digit to draw.
  const int number = m_wTableID + 1;
  int digits = 0;
  for (int n = number; n > 0; n /= 10)
    ++digits;
  // Digits are drawn from the units leftwards, starting at the last digit's left edge. With w =
  // 10, centre 100 and number 123, x runs 105, 95, 85 and the number spans 85 to 115.
  int x = centre.x + (w * digits) / 2 - w;
  for (int n = number; n > 0; n /= 10, x -= w)
    layout->m_ImageNumberNB.DrawImage(dc, x, centre.y - h / 2, w, h, (n % 10) * w, 0);
}

void CTableView::DrawTableView(CDC* dc, DWORD serverRule, CTableResource* layout, IFaceItemControl* faces) {
  if (dc == nullptr || layout == nullptr)
    return;
  const bool anonymous = (serverRule & SERVER_RULE_ANONYMOUS) != 0;
  const CSize& table = layout->m_SizeTable;
  const CSize& chair = layout->m_SizeChair;
  const CSize& enter = layout->m_SizeEnter;
  const BYTE state = m_TableStatus.cbGameState;

  // The conditional covers the whole "or": the second picture serves busy tables and the anonymous
  // tables other than 0.
  const int frame = (anonymous && m_wTableID != 0) || IsBusyState(state) ? 1 : 0;
  if (!layout->m_ImageTable.IsNull())
    layout->m_ImageTable.BitBlt(dc->GetSafeHdc(), 0, 0, table.cx, table.cy, frame * table.cx, 0, SRCCOPY);

  const DWORD ownUserID = OwnUserID();
  bool mine = false;
  for (WORD i = 0; i < m_wChairCount && i < TABLE_CHAIR_COUNT; ++i) {
    const CRect& place = layout->m_rcChair[i];
    if (layout->m_bShowEnter && !layout->m_ImageEnter.IsNull()) {
      // The enter picture holds four frames side by side: 0 idle, 1 busy, 2 pressed, 3 hovered.
      // Hover and press show only while the table is free or waiting.
      int enterFrame = IsBusyState(state) ? 1 : 0;
      if (m_wHoverChair == TABLE_ENTER_CHAIR && (state == TABLE_STATE_WAITING || state == TABLE_STATE_FREE))
        enterFrame = m_cbMouseDown ? 2 : 3;
      layout->m_ImageEnter.DrawImage(dc, layout->m_ptEnter.x, layout->m_ptEnter.y, enter.cx, enter.cy,
                                     enterFrame * enter.cx, 0);
    }
    IClientUserItem* user = m_pIClientUserItem[i];
    if (layout->m_bShowChair && !layout->m_ImageChair.IsNull() &&
        ((!anonymous && user == nullptr) || (anonymous && m_wTableID == 0)))
      layout->m_ImageChair.BitBlt(dc->GetSafeHdc(), place.left, place.top, chair.cx, chair.cy, (i % 2) * chair.cx, 0,
                                  SRCCOPY);
    if (!layout->m_bShowUser)
      continue;
    if (anonymous && m_wTableID != 0) {
      // Numbers the seats across the room so that neighbours differ: table 3 with two chairs gives
      // chair 1 the number 7. Being odd, it takes the upper row of the custom picture; otherwise 7
      // modulo the face count picks the face.
      const WORD placeholder = static_cast<WORD>(m_wTableID * m_wChairCount + i);
      if (layout->m_bCustomUser)
        layout->m_ImageCustomUser.DrawImage(dc, place.left, place.top, place.Width(), place.Height(),
                                            i * place.Width(), placeholder % 2 == 0 ? place.Height() : 0);
      else if (faces != nullptr && faces->GetFaceCount() != 0) {
        const CPoint at = FacePlace(place);
        faces->DrawFaceNormal(dc, at.x, at.y, static_cast<WORD>(placeholder % faces->GetFaceCount()));
      }
      DrawUserName(dc, i, u"分配位置", layout);
      continue;
    }
    if (anonymous) {
      DrawUserName(dc, i, u"点击加入", layout);
    } else if (user != nullptr) {
      if (user->GetUserID() == ownUserID && ownUserID != 0)
        mine = true;
      if (layout->m_bCustomUser)
        layout->m_ImageCustomUser.DrawImage(dc, place.left, place.top, place.Width(), place.Height(),
                                            i * place.Width(), place.Height());
      else
        DrawUserFace(dc, faces, place, user);
      // The user object carries its own table and chair; the ready mark needs them to name this
      // very seat.
      if (user->GetTableID() == m_wTableID && user->GetChairID() == i &&
          (state == TABLE_STATE_WAITING || state == TABLE_STATE_REVIEW) && user->GetUserStatus() == US_READY)
        layout->m_ImageReady.DrawImage(dc, layout->m_ptReady[i].x, layout->m_ptReady[i].y);
      DrawUserName(dc, i, user->GetNickName(), layout);
    }
    if (layout->m_bCustomUser) {
      if (m_wHoverChair == i) {
        CRect around = place;
        around.InflateRect(1, 1);
        dc->Draw3dRect(&around, kFrameGrey, kFrameGrey);
      }
    } else if (faces != nullptr && (m_wHoverChair == i || (user != nullptr && !anonymous))) {
      // The press is kept for the whole table, so it shows only on the hovered chair, where it
      // wins over the hover look.
      const BYTE frameState = m_wHoverChair != i ? FACE_FRAME_NORMAL : m_cbMouseDown ? FACE_FRAME_DOWN : FACE_FRAME_HOVER;
      const CPoint at = FacePlace(place);
      faces->DrawFaceItemFrame(dc, at.x, at.y, frameState);
    }
  }

  const BYTE mode = m_TableStatus.cbTableMode;
  const CRect modeBox(layout->m_ptMode.x, layout->m_ptMode.y, layout->m_ptMode.x + 30, layout->m_ptMode.y + 16);
  if (mode < std::size(kModeTexts))
    DrawBoxText(dc, kModeTexts[mode].text, modeBox, kModeTexts[mode].color, kBoxFormat);
  if (IsBusyState(state)) {
    CRect stateBox = modeBox;
    stateBox.OffsetRect(0, 17);
    DrawBoxText(dc, kStateTexts[state - 1].text, stateBox, kStateTexts[state - 1].color, kBoxFormat);
  }
  if (m_TableStatus.wPeopleCount != 0) {
    CString count;
    count.Format(u"(%d)", m_TableStatus.wPeopleCount);
    const CRect box(layout->m_ptUserCount.x, layout->m_ptUserCount.y, layout->m_ptUserCount.x + 40,
                    layout->m_ptUserCount.y + 16);
    DrawBoxText(dc, count.GetString(), box, RGB(255, 255, 255),
                DT_SINGLELINE | DT_END_ELLIPSIS | DT_CENTER | DT_VCENTER);
  }
  if (m_TableStatus.cbLockState != 0)
    layout->m_ImageLocker.DrawImage(dc, layout->m_ptLock.x, layout->m_ptLock.y);
  if (layout->m_bShowTableID)
    DrawTableNumber(dc, layout);
  // The own table's frame follows the setting that highlights it.
  const CParameterGlobal* parameters = CParameterGlobal::GetInstance();
  const bool salient = parameters == nullptr || parameters->m_bSalienceTable != 0;
  // The own table is recognised only while real users are drawn, so an anonymous room never gets
  // this frame.
  if (layout->m_bShowFocus && mine && salient)
    dc->Draw3dRect(0, 0, table.cx, table.cy, kFrameGrey, kFrameGrey);
}

void CTableView::DrawUserName(CDC* dc, WORD chair, LPCWSTR text, CTableResource* layout) {
  if (chair >= TABLE_CHAIR_COUNT || text == nullptr)
    return;
  const CRect box = layout->m_rcName[chair];
  const DWORD style = layout->m_dwDrawStyle[chair];
  // DT_CALCRECT changes the rectangle it is given, so the measuring works on a copy.
  CRect measure = box;
  const UINT breaking = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
  const int height = dc->DrawText(text, -1, &measure, breaking | DT_CALCRECT);
  UINT format = breaking;
  // Text measured higher than 12 goes left whatever the style says; otherwise bit 0x01 is left,
  // 0x02 right, and neither means one centred line.
  if (height > 12 || (style & 0x01) != 0)
    format |= DT_LEFT;
  else if ((style & 0x02) != 0)
    format |= DT_RIGHT;
  else
    format = DT_SINGLELINE | DT_CENTER | DT_EDITCONTROL | DT_END_ELLIPSIS;
  // Centred unless bit 0x20 (bottom) or 0x10 (top) is set, with bottom winning. A 12 high text in
  // a 40 high box gets offset 14, 28 or 0.
  int offset = (box.Height() - height) / 2;
  if ((style & 0x20) != 0)
    offset = box.Height() - height;
  else if ((style & 0x10) != 0)
    offset = 0;
  CRect place = box;
  // Text higher than its box has a negative offset; the limits then start it at the box's top and
  // cut it at the bottom.
  place.top = std::max(box.top, box.top + offset);
  place.bottom = std::min<LONG>(box.bottom, place.top + height);
  dc->SetTextColor(layout->m_crName);
  dc->DrawText(text, -1, &place, format);
}
