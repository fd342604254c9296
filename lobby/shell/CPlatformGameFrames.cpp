/*
 * Owns the open game windows and keeps them in step with their tabs and rooms. CreateGameFrame
 * reuses a window found for the room and table, or builds and registers a new one. Closing starts
 * in OnCloseCommand, which may ask the user and then posts a message; OnClose either deletes the
 * frame or leaves the next step to its room. Both deleting methods end in RemoveAt, which drops
 * the tab, the list entry and the frame itself. They hold m_Lock meanwhile, as CreateGameFrame
 * does while adding.
 */
#include "lobby/shell/CPlatformGameFrames.h"

#include "game/CRenjuGameFrame.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/base/CPlazaViewItem.h"
#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/shell/CWndUserInfoCtrl.h"
#include "lobby/shell/IPlatformFrameContext.h"
#include "platform/tablecraft/GameFrameMessages.h"
#include "lobby/shell/CPlatformRooms.h"
#include "platform/mfc/CWinApp.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"
#include "protocol/GameServerRecords.h"

namespace {

// The room's end of the game frames' channel, asked of the room by its id.
IProcessManagerSink& FrameSinkOf(CServerViewItem& room) {
  // QueryInterface hands back an untyped pointer, so the cast must name the same interface as the
  // ID.
  return *static_cast<IProcessManagerSink*>(room.QueryInterface(IID_IProcessManagerSink, VER_IUnknownEx));
}

// Holds the lock for a scope, so early returns and exceptions release it too. The same thread may
// enter a critical section again, so calls that come back here while it is held do not block.
// Copying is barred because a copy would unlock a second time.
class CGameFrameLocker {
public:
  explicit CGameFrameLocker(CCriticalSection& lock) : m_Lock(lock) { m_Lock.Lock(); }
  ~CGameFrameLocker() { m_Lock.Unlock(); }
  CGameFrameLocker(const CGameFrameLocker&) = delete;
  CGameFrameLocker& operator=(const CGameFrameLocker&) = delete;

private:
  CCriticalSection& m_Lock;
};

} // namespace

CPlatformGameFrames::~CPlatformGameFrames() {
  for (int i = 0; i < m_Frames.m_nElementCount; ++i)
    delete m_Frames.GetAt(i);
  m_Frames.RemoveAll();
}

bool CPlatformGameFrames::IsPlayingAt(const CServerViewItem* room, WORD table) const {
  IClientUserItem* me = room != nullptr ? room->GetMeUserItem() : nullptr;
  // Playing at another table of the same room does not count.
  return me != nullptr && me->GetUserStatus() == US_PLAYING && me->GetTableID() == table;
}

CGameFrame* CPlatformGameFrames::SearchGameFrame(IServerViewItem* room, WORD table) {
  CGameFrameLocker lock(m_Lock);
  for (int i = 0; i < m_Frames.m_nElementCount; ++i) {
    CGameFrame* frame = m_Frames.GetAt(i);
    if (frame->GetServerViewItem() == room && frame->GetTableID() == table)
      return frame;
  }
  return nullptr;
}

int CPlatformGameFrames::GetLookonFrameCount() const {
  int count = 0;
  for (int i = 0; i < m_Frames.m_nElementCount; ++i)
    if (m_Frames.GetAt(i)->IsLookonMode())
      ++count;
  return count;
}

CGameFrame* CPlatformGameFrames::CreateGameFrame(CServerViewItem* room, WORD table) {
  if (!m_Frame.IsLogonFinished() || room == nullptr)
    return nullptr;
  if (CGameFrame* open = SearchGameFrame(room, table)) {
    // Sent, not posted, so the message has been handled before the existing frame is returned.
    m_Frame.GetFrameWindow().SendMessage(WM_ACTIVE_GAME_FRAME, reinterpret_cast<WPARAM>(open), 0);
    return open;
  }
  CServerViewItem* current = m_Rooms.Current();
  if (current == nullptr)
    return nullptr;
  auto* frame = new CRenjuGameFrame(current);
  WCHAR name[32] = {};
  CString title;
  // Tables count from 0 but titles from 1: table 4 is shown as 5. In an auto-pairing room the
  // title carries no number.
  if (IsAutoPairServer(current->GetServerType()))
    title = u"对弈";
  else
    title.Format(u"棋室 %d", table + 1);
  // Copies at most 31 characters; the array starts zeroed, so its last element stays the
  // terminator.
  for (int i = 0; i < 31 && i < title.GetLength(); ++i)
    name[i] = title[i];
  frame->SetTableID(table);
  frame->SetServerType(current->GetServerType());
  const CRoomServerConfig& config = current->GetParts().serverConfig;
  frame->SetRoomDefaultGameRule(config.GetMatchRoomFlag(), reinterpret_cast<const BYTE*>(&config.GetDefaultGameRule()));
  if (current->GetParts().seating.GetRequestedGameKind() == GAME_KIND_FOUR_CHAIRS)
    frame->SetRoomGameMode(7);
  frame->SetMainWindow(m_Frame.GetFrameWindow().GetSafeHwnd());
  frame->SetProcessChannel(&current->GetParts().frameChannel);
  frame->SetGameLevelParser(current->GetParts().context.GetGameLevelParser());
  frame->SetFaceItemControl(m_UserPanel.GetFaceItemControl());
  // The settings above go in before the window is started. The frame joins the list and gets its
  // tab only after success, so a failed one can simply be deleted with nothing to undo.
  if (!frame->InitInstance()) {
    delete frame;
    return nullptr;
  }
  CWnd* frameWnd = CWnd::FromHandle(frame->GetGameFrameWnd());
  // Taken only now, so starting the window does not hold up other users of the list.
  CGameFrameLocker lock(m_Lock);
  m_Frames.Add(frame);
  m_pCurrent = frame;
  // The tab is keyed by the window and carries the frame as data: RemoveAt deletes it by the
  // first, OnActivate finds it by the second.
  if (frameWnd != nullptr)
    m_Frame.GetViewItemCtrl().InsertViewItem(frameWnd, name, VIEW_ITEM_GAME_FRAME, frame);
  return frame;
}

// The caller must hold m_Lock and pass a valid index. Later entries move down by one, so a loop
// must look at the same index again.
void CPlatformGameFrames::RemoveAt(int index) {
  CGameFrame* frame = m_Frames.GetAt(index);
  // The tab goes before ExitInstance, while the frame can still name its window.
  if (CWnd* frameWnd = CWnd::FromHandle(frame->GetGameFrameWnd()))
    m_Frame.GetViewItemCtrl().DeleteViewItem(frameWnd);
  frame->ExitInstance();
  m_Frames.RemoveAt(index);
  // Cleared before the delete, so neither the list nor m_pCurrent refers to the frame once it is
  // gone.
  if (m_pCurrent == frame)
    m_pCurrent = nullptr;
  try {
    delete frame;
  } catch (...) {
  }
}

bool CPlatformGameFrames::DeleteGameFrame(CGameFrame* frame) {
  CGameFrameLocker lock(m_Lock);
  for (int i = 0; i < m_Frames.m_nElementCount; ++i) {
    if (m_Frames.GetAt(i) != frame)
      continue;
    // Looked up before RemoveAt, because the frame that names its room no longer exists
    // afterwards.
    CServerViewItem* room = m_Rooms.RoomOf(frame->GetServerViewItem());
    RemoveAt(i);
    if (room != nullptr)
      m_Frame.GetViewItemCtrl().ActiveViewItem(room);
    return true;
  }
  return false;
}

bool CPlatformGameFrames::DeleteServerGameFrames(CServerViewItem* room) {
  if (room == nullptr)
    return false;
  CGameFrameLocker lock(m_Lock);
  // The index advances only past frames of other rooms. If entry 1 of three is removed, the former
  // entry 2 now stands at 1 and is checked next.
  for (int i = 0; i < m_Frames.m_nElementCount;) {
    CGameFrame* frame = m_Frames.GetAt(i);
    if (frame->GetServerViewItem() != static_cast<IServerViewItem*>(room)) {
      ++i;
      continue;
    }
    IClientUserItem* me = room->GetMeUserItem();
    // In an auto-pairing room where the own user is not playing, the room is not told of the
    // closing. In the other cases it is told before RemoveAt, while the frame can still give its
    // table.
    const bool idleInPairing =
        IsAutoPairServer(room->GetServerType()) && (me == nullptr || me->GetUserStatus() != US_PLAYING);
    if (!idleInPairing)
      FrameSinkOf(*room).OnGameFrameClosed(frame->GetTableID());
    RemoveAt(i);
    m_Frame.GetViewItemCtrl().ActiveViewItem(&m_Frame.GetPlazaViewItem());
  }
  // True even when the room had no frames; only a null room gives false.
  return true;
}

void CPlatformGameFrames::UpdateSkin() {
  CGameFrameLocker lock(m_Lock);
  for (int i = 0; i < m_Frames.m_nElementCount; ++i)
    if (CGameFrameViewGDI* view = m_Frames.GetAt(i)->GetGameFrameView())
      view->UpdateSkin();
}

LRESULT CPlatformGameFrames::OnActivate(CGameFrame* frame) {
  if (frame == nullptr)
    return 0;
  m_pCurrent = frame;
  CWndViewItemCtrl& tabs = m_Frame.GetViewItemCtrl();
  // Tabs are keyed by window, so the frame's tab is found by comparing the item data.
  for (int i = 0; i < tabs.GetViewItemCount(); ++i)
    if (tabs.GetViewItem(WORD(i))->pItemData == frame)
      tabs.ActiveViewItem(tabs.GetViewItem(WORD(i))->pItemKey);
  return 1;
}

void CPlatformGameFrames::OnCloseCommand(CGameFrame* frame) {
  if (frame == nullptr)
    return;
  // The question comes only when the own user is playing at this very table; a watched game closes
  // without it.
  if (IsPlayingAt(m_Rooms.RoomOf(frame->GetServerViewItem()), frame->GetTableID()) &&
      m_Frame.AskQuestion(u"您正在游戏中，确实要强行退出吗？", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Posted, so this call returns before the frame can be deleted, and a frame that asks for its
  // own closing is not destroyed under its running code.
  if (CWnd* main = AfxGetMainWnd())
    main->PostMessage(WM_CLOSE_GAME_FRAME, reinterpret_cast<WPARAM>(frame), 0);
  else
    m_Frame.GetFrameWindow().PostMessage(WM_CLOSE_GAME_FRAME, reinterpret_cast<WPARAM>(frame), 0);
}

LRESULT CPlatformGameFrames::OnClose(CGameFrame* frame) {
  if (frame == nullptr)
    return 1;
  // The frame is deleted at once if its room is gone or not in service, or the table is no longer
  // the user's. Otherwise only the room is told, and this method leaves the frame in the list.
  CServerViewItem* room = m_Rooms.RoomOf(frame->GetServerViewItem());
  // A window of a table the user no longer sits at or watches has nothing to leave.
  if (room == nullptr || room->GetServiceStatus() != ServiceStatus_ServiceIng || !room->GetParts().frameRelay.IsMyFrameTable(frame->GetTableID()))
    DeleteGameFrame(frame);
  else
    FrameSinkOf(*room).OnGameFrameClosed(frame->GetTableID());
  return 1;
}
