#pragma once
// The rows of the room's record table: for each received main and sub
// command, the size rule it must pass and the handler that reads it.

#include <tuple>
#include <type_traits>

#include "platform/win32/WinTypes.h"

class CRoomFrameRelay;
class CRoomHallChat;
class CRoomLink;
class CRoomLogonRecords;
class CRoomManageAnswers;
class CRoomMatchRecords;
class CRoomNotices;
class CRoomPresents;
class CRoomServerConfig;
class CRoomSeating;
class CRoomSystemMessages;
class CRoomTrumpets;
class CRoomUserRecords;
class CRoomWhispers;

// A received record; its data are size bytes.
struct tagRoomRecord {
  WORD main;
  WORD sub;
  const BYTE* data;
  WORD size;
};

// The objects whose methods the rows name.
using RoomHandlers = std::tuple<CRoomLink&, CRoomSeating&, CRoomTrumpets&, CRoomNotices&,
                                CRoomPresents&, CRoomSystemMessages&, CRoomMatchRecords&, CRoomWhispers&,
                                CRoomHallChat&, CRoomUserRecords&, CRoomManageAnswers&, CRoomFrameRelay&,
                                CRoomLogonRecords&, CRoomServerConfig&>;

// A row's sub that stands for every sub of its main.
constexpr WORD SUB_ANY_RECORD = 0xFFFF;

enum class RecordSize { Exact, AtLeast, Above, Multiple, Any };

struct tagRoomRecordRow {
  WORD main;
  WORD sub;
  RecordSize rule;
  WORD size;
  // False refuses the record.
  bool (*handle)(const RoomHandlers& handlers, const tagRoomRecord& record);
};

// Whether a record of size bytes passes the row's size rule.
constexpr bool PassesRecordSize(const tagRoomRecordRow& row, WORD size) {
  switch (row.rule) {
    case RecordSize::Exact:
      return size == row.size;
    case RecordSize::AtLeast:
      return size >= row.size;
    case RecordSize::Above:
      return size > row.size;
    case RecordSize::Multiple:
      return size >= row.size && size % row.size == 0;
    case RecordSize::Any:
      return true;
  }
  return false;
}

// A row's handler: Method of its Handler, given what of the record it takes
// (data and size; the data alone; the sub, or main and sub, before them;
// or nothing). A handler without a result takes every record.
template <class Handler, auto Method>
bool CallRecordHandler(const RoomHandlers& handlers, const tagRoomRecord& record) {
  Handler& handler = std::get<Handler&>(handlers);
  const auto call = [&] {
    if constexpr (std::is_invocable_v<decltype(Method), Handler&, const BYTE*, WORD>)
      return (handler.*Method)(record.data, record.size);
    else if constexpr (std::is_invocable_v<decltype(Method), Handler&, const BYTE*>)
      return (handler.*Method)(record.data);
    else if constexpr (std::is_invocable_v<decltype(Method), Handler&, WORD, const BYTE*, WORD>)
      return (handler.*Method)(record.sub, record.data, record.size);
    else if constexpr (std::is_invocable_v<decltype(Method), Handler&, WORD, WORD, const BYTE*, WORD>)
      return (handler.*Method)(record.main, record.sub, record.data, record.size);
    else if constexpr (std::is_invocable_v<decltype(Method), Handler&, WORD>)
      return (handler.*Method)(record.sub);
    else
      return (handler.*Method)();
  };
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    return true;
  } else {
    return call();
  }
}
