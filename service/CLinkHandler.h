#pragma once
// What serves the links of a server that reads them all from one event
// loop (CLoopbackServer): each whole unit as it comes, a look at each quiet
// link now and then, and the end of each link. Every call comes from the
// loop's thread and must not wait long; a unit whose work is slow is held
// (Verdict::Hold) and finished elsewhere, which hands its verdict back
// through CPeerSession::Resume. The link reads nothing more until then.

#include "platform/win32/WinTypes.h"
#include "service/CPeerSession.h"

class CLinkHandler {
public:
  enum class Verdict { Go, Refuse, Hold };

  virtual ~CLinkHandler() = default;
  // A new link, before its first unit.
  virtual void OnOpen(CPeerSession& session) = 0;
  virtual Verdict OnUnit(CPeerSession& session, const tagPeerUnit& unit) = 0;
  // The link sent nothing for quietMs; false ends it as idle.
  virtual bool OnQuiet(CPeerSession& session, ULONGLONG quietMs) = 0;
  // The link ends (refused tells whether for a unit it sent); the loop
  // passes on what is queued for it and closes it after.
  virtual void OnEnd(CPeerSession& session, bool refused) = 0;
};
