#pragma once
// The room's seat requests: sitting down, looking on and standing up, with
// their checks, the pending seat, the quick-seat search and the clicks on
// the table grid. Requests go out as (3,2), (3,4), (3,5) and (3,11).

#include "lobby/room/GameServerRecords.h"
#include "lobby/room/SeatRecords.h"
#include "lobby/room/IRoomSeatingHost.h"
#include "platform/mfc/CString.h"

class ITableViewFrame;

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

class CRoomSeating {
public:
  CRoomSeating(IRoomSeatingHost& host, ITableViewFrame& tableFrame);

  bool TrySitDown(WORD table, WORD chair, BYTE automatic);
  bool TryLookon(WORD table, WORD chair);
  bool TryStandUp(WORD table, WORD chair);
  bool CheckTableRule(WORD table, WORD chair, CString& message);
  void FindFreeSeat(tagSearchTable& search);
  bool EditTablePassword(WORD table);

  // The grid's clicks, as the room's sink hears them.
  void OnLButtonHitTable(WORD table, WORD chair);
  void OnTableEvent(BYTE event);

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

  IRoomSeatingHost& m_Host;
  ITableViewFrame& m_TableFrame;
  WORD m_wReqTableID = 0xFFFF;
  WORD m_wReqChairID = 0xFFFF;
  WORD m_wLastSeatTable = 0xFFFF;
  BYTE m_cbRequestedGameKind = GAME_KIND_ANY;
};
