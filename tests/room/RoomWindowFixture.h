#pragma once
// A room window inside the lobby's main window, without a connection: the
// layout, the frames and the chat views can be looked at in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/win32/MessageLoop.h"
#include "tests/room/RoomTestSupport.h"

// A user known only to the test.
class CTestUser : public CClientUserItem {
public:
  CTestUser(DWORD id, std::u16string name) : m_id(id), m_name(std::move(name)) {}
  DWORD GetUserID() const override { return m_id; }
  LPCTSTR GetNickName() const override { return m_name.c_str(); }
  WORD GetFaceID() const override { return 0; }
  BYTE GetMasterOrder() const override { return 0; }
  BYTE GetMemberOrder() const override { return 0; }
  LPCTSTR GetGroupName() const override { return u""; }
  BYTE GetUserStatus() const override { return US_FREE; }
  WORD GetTableID() const override { return INVALID_TABLE; }
  WORD GetChairID() const override { return INVALID_CHAIR; }

private:
  DWORD m_id;
  std::u16string m_name;
};

// The room of the test kind, whose commands the tests can watch.
class CLayoutRoom : public CTestRoom {
public:
  explicit CLayoutRoom(RoomLog& log) : CTestRoom(log) {
    std::copy(std::begin(ROOM_KIND_PROCESS), std::end(ROOM_KIND_PROCESS), m_State.kind.szProcessName);
  }
  // The server's configuration (2,101) of eight tables of two chairs.
  void Configure(WORD serverType, DWORD serverRule) {
    const peer::tagRoomConfig config{8, 2, serverType, serverRule};
    Receive(2, 101, Bytes(config));
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    if (keepOnly != 0 && LOWORD(wParam) != keepOnly)
      return TRUE;
    return CTestRoom::OnCommand(wParam, lParam);
  }
  // Every command the window was given, in order.
  std::vector<UINT> commands;
  // When set, only this command is served; the others are only recorded.
  UINT keepOnly = 0;
};

class RoomWindowTest : public ::testing::Test {
protected:
  static constexpr int kFrameWidth = 1024;

  void SetUp() override {
    lobby.frame.MoveWindow(0, 0, kFrameWidth, 700);
    room = new CLayoutRoom(lobby.log);
    lobby.room = room;
    ASSERT_TRUE(room->Create(IDD_SERVER_VIEW_ITEM, &lobby.frame));
  }
  // The rectangle of a child of the room in room coordinates.
  CRect ChildRect(UINT id) const {
    CWnd* child = room->GetDlgItem(int(id));
    CRect rect(-1, -1, -1, -1);
    if (child == nullptr)
      return rect;
    child->GetWindowRect(&rect);
    room->ScreenToClient(&rect);
    return rect;
  }
  CRect WindowRect(const CWnd& window) const {
    CRect rect;
    window.GetWindowRect(&rect);
    room->ScreenToClient(&rect);
    return rect;
  }
  bool IsShown(UINT id) const {
    CWnd* child = room->GetDlgItem(int(id));
    return child != nullptr && (child->GetStyle() & WS_VISIBLE) != 0;
  }
  void Resize(int cx, int cy) {
    room->MoveWindow(0, 0, cx, cy);
    PumpPendingMessages();
  }

  RoomFixture lobby;
  CLayoutRoom* room = nullptr;
};
