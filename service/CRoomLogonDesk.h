#pragma once
// Entering the room: the logon (1,1) by user id and password digest, the
// room's records for the newcomer, and the return of a player whose link
// dropped during a game, who gets his seat and his game back. Keep-alives
// (1,210) are echoed.

#include <optional>
#include <string>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CRoomGiftDesk.h"
#include "service/CRoomHostedMatch.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomPublishDesk.h"
#include "service/CRoomSeatDesk.h"
#include "service/CRoomStanding.h"
#include "service/CRoomServerState.h"
#include "service/CRoomTitleDesk.h"

class CRoomLogonDesk {
public:
  // A logon's checks that need no room state, made before the room's lock
  // is taken.
  struct tagLogonCheck {
    DWORD userId = 0;
    tagAccountCheck entry;
    tagRoomStanding standing;
  };

  CRoomLogonDesk(CRoomServerState& room, CRoomServerOutput& out, CAccountBook& accounts, CRoomStanding& standing,
                CRoomTitleDesk& titles, CRoomHostedMatch& hostedMatch, CRoomPublishDesk& published, CRoomSeatDesk& seating)
      : m_Room(room), m_Out(out), m_Accounts(accounts), m_Standing(standing), m_Titles(titles),
        m_HostedMatch(hostedMatch), m_Published(published), m_Seating(seating) {}

  // The logon record's password check, made for the session's link;
  // nothing for a record of the wrong size.
  std::optional<tagLogonCheck> CheckLogon(const CPeerSession& session, const std::vector<BYTE>& data);
  // Lets the checked user in on the session, or refuses him with a text
  // (false) and gives the reason for the log.
  bool Admit(CPeerSession& session, const tagLogonCheck& check, std::string& refusal);
  bool OnKeepAlive(tagRoomMember& member, const std::vector<BYTE>& data);

private:
  // Why a checked user may not enter: for the log, and the text he is shown.
  struct tagRefusal {
    std::string why;
    std::u16string text;
  };
  // The refusal for a checked user, given his member record if the room
  // has one; nothing when he may enter.
  std::optional<tagRefusal> RefusalOf(const tagLogonCheck& check, const tagRoomMember* present) const;
  // The room's entry bounds on the rating.
  bool EntryScoreAllows(LONG rating) const;
  // The room's records for a newcomer up to his own user record.
  void SendRoomTo(CPeerSession& session, const tagRoomMember& member);
  // The member's entry and title records, as the others learn of him;
  // kept in the member until he changes.
  static const std::vector<BYTE>& ListingOf(const tagRoomMember& member);
  // The offline member takes the new link and his game back.
  void Return(tagRoomMember& member, CPeerSession& session);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CAccountBook& m_Accounts;
  CRoomStanding& m_Standing;
  CRoomTitleDesk& m_Titles;
  CRoomHostedMatch& m_HostedMatch;
  CRoomPublishDesk& m_Published;
  CRoomSeatDesk& m_Seating;
};
