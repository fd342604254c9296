#pragma once
// The room's seat requests: sitting down, looking on and standing up, with
// their checks, the pending seat, the quick-seat search and the clicks on
// the table grid. Requests go out as (3,2), (3,4), (3,5) and (3,11).

#include "lobby/room/IGameListFrameSink.h"
#include "lobby/room/IRoomSeatingHost.h"
#include "lobby/room/ITableViewFrame.h"
#include "lobby/room/RoomPartSink.h"
#include "platform/mfc/CString.h"
#include "protocol/GameServerRecords.h"
#include "protocol/SeatRecords.h"

struct tagGameListItem;

constexpr BYTE GAME_KIND_ANY = 127;
constexpr BYTE GAME_KIND_FOUR_CHAIRS = 7;

struct tagSearchTable {
  BYTE bOneNull;
  BYTE bTwoNull;
  BYTE bAllNull;
  BYTE bNotFull;
  BYTE bFilterPass;
  WORD wStartTableID;
  WORD wResultTableID;
  WORD wResultChairID;
};

// The grid's and the table list's sink.
class CRoomSeating : public RoomPartSink<ITableViewFrameSink, IID_ITableViewFrameSink>,
                     public RoomPartSink<IGameListFrameSink, IID_IGameListFrameSink> {
public:
  CRoomSeating(IRoomSeatingHost& host, ITableViewFrame& tableFrame);

  bool TrySitDown(WORD table, WORD chair, BYTE automatic);
  bool TryLookon(WORD table, WORD chair);
  bool TryStandUp(WORD table, WORD chair);
  bool CheckTableRule(WORD table, WORD chair, CString& message);
  void FindFreeSeat(tagSearchTable& search);
  bool EditTablePassword(WORD table);

  // ITableViewFrameSink: the grid's clicks; a right click on a user opens
  // his menu, a double click does nothing.
  void OnDoubleHitTable(WORD) override {}
  void OnLButtonHitTable(WORD table, WORD chair) override;
  WORD OnRButtonHitTable(WORD table, WORD chair) override;
  void OnTableEvent(BYTE event) override;
  // IGameListFrameSink
  void OnGameItemLeave() override {}
  IGameLevelParser* GetGameLevelParser() const override { return m_Host.GetSeatLevelParser(); }

  // In service, no seat pending, not playing and no match room (boxes).
  bool CanSeekSeat();
  // The next free seat after the last one found, shown and, by the lobby's
  // setting, taken; the server chooses in an anonymous room.
  void QuickSeat();
  // The own seat conditions (3,1): the lobby's and the kind's limits and,
  // unless the server refuses it, the server's table password.
  void SendUserRule();
  // A refused request (3,115): the pending seat is undone and the text shown.
  bool OnRequestFailure(const BYTE* data, WORD size);

  // The table list's clicks on a row (CRoomSeatingList.cpp): the click and
  // the right click open the seat menu, the double click looks on; the
  // menu's commands sit down or look on at the menu table. False for a
  // command that is not the menu's.
  void OnTableListClick(const tagGameListItem& row);
  void OnTableListRClick(const tagGameListItem& row);
  void OnTableListDblClick(const tagGameListItem& row);
  bool OnTableListCommand(UINT id);

  // Table records of main 4, subs 100 to 105, written into the grid's
  // status records. Subs outside 100..150 are ignored (true); an unknown
  // sub up to 149 or a record of the wrong size is false. The room keeps
  // (4,150) itself.
  bool OnRoomTablePacket(WORD sub, const void* data, WORD size);

  // A refused request (3,115): the chair shown early is emptied again.
  void UndoPendingSeat();
  void ClearPendingSeat();
  WORD GetPendingTable() const { return m_wReqTableID; }
  WORD GetPendingChair() const { return m_wReqChairID; }
  WORD GetLastSeatTable() const { return m_wLastSeatTable; }
  void SetLastSeatTable(WORD table) { m_wLastSeatTable = table; }
  BYTE GetRequestedGameKind() const { return m_cbRequestedGameKind; }
  void SetRequestedGameKind(BYTE kind) { m_cbRequestedGameKind = kind; }

  bool SendLookonRequest(WORD table, WORD chair, LPCWSTR password);
  bool SendSitDownRequest(WORD table, WORD chair, LPCWSTR password, BYTE automatic);
  bool SendStandUpRequest(WORD table, WORD chair, BYTE force);

private:
  bool IsRealSeat(WORD table, WORD chair) const;
  // Empties the chair of the pending seat when the grid shows the own user there.
  void ClearShownPendingSeat(bool skipEnterChair);
  // The seat menu of a table list row: its join items, and the look-on
  // item last when lookon is set.
  void ShowTableListMenu(const tagGameListItem& row, bool lookon);

  IRoomSeatingHost& m_Host;
  ITableViewFrame& m_TableFrame;
  WORD m_wReqTableID = 0xFFFF;
  WORD m_wReqChairID = 0xFFFF;
  // A request for no particular seat is out and not answered yet.
  bool m_bAnySeatPending = false;
  WORD m_wLastSeatTable = 0xFFFF;
  BYTE m_cbRequestedGameKind = GAME_KIND_ANY;
  // The table list row the seat menu was opened on.
  WORD m_wMenuTableID = 0xFFFF;
  WORD m_wMenuChairID = 0xFFFF;
};
