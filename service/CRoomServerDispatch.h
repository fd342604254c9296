#pragma once
// The room's table from a record's main and sub command to the handler
// that serves it. A handler for a whole main command serves the subs that
// have none of their own; records no handler serves are ignored.

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "service/RoomMember.h"

class CRoomServerDispatch {
public:
  // False ends the sender's link.
  using Handler = std::function<bool(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data)>;

  void Add(WORD main, WORD sub, Handler handler) { m_Subs[{main, sub}] = std::move(handler); }
  void AddMain(WORD main, Handler handler) { m_Mains[main] = std::move(handler); }
  // A handler that needs only the member and the record's data.
  template <class Area>
  void Add(WORD main, WORD sub, Area& area, bool (Area::*handler)(tagRoomMember&, const std::vector<BYTE>&)) {
    Add(main, sub, [&area, handler](tagRoomMember& member, WORD, const std::vector<BYTE>& data) {
      return (area.*handler)(member, data);
    });
  }
  // A handler that serves several subs and tells them apart.
  template <class Area>
  void Add(WORD main, WORD sub, Area& area, bool (Area::*handler)(tagRoomMember&, WORD, const std::vector<BYTE>&)) {
    Add(main, sub, [&area, handler](tagRoomMember& member, WORD sub, const std::vector<BYTE>& data) {
      return (area.*handler)(member, sub, data);
    });
  }

  bool Dispatch(tagRoomMember& member, WORD main, WORD sub, const std::vector<BYTE>& data) const;

private:
  std::map<std::pair<WORD, WORD>, Handler> m_Subs;
  std::map<WORD, Handler> m_Mains;
};
