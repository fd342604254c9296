// The room's record table: every record the game server may send, with its
// size rule and its handler. A record that no row names, or that fails its
// row's size rule, is dropped; the link stays open for it.

#include "lobby/room/CServerViewItem.h"
#include "protocol/HallChatRecords.h"
#include "protocol/LectureRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "protocol/TrumpetRecords.h"
#include "protocol/WhisperRecords.h"

namespace {

using Size = RecordSize;

// Subs that only the table names.
constexpr WORD SUB_GR_TABLE_TEXTS = 105;
// A sub has a meaning only together with its main, since the lookup compares both. This 100 stands
// under MDM_GR_BET and does not clash with a sub 100 of another main, nor with the main number 100
// of the game records. A new constant here therefore has to be unique among the subs of its own
// main only, but there it must be: of two rows with the same main and sub, the second is never
// reached.
constexpr WORD SUB_GR_BET_NOTICE = 100;

}  // namespace

// Finds the row for the record's main and sub, checks the size and passes the record to the
// handler the row names; the answer is the handler's own, or false when none ran. The size check
// comes first so that a handler can copy fixed fields out of the data. A Size::Any row promises no
// length, so its handler has to judge record.size itself before it reads. Some subs share a
// handler, as the six table subs share OnRoomTablePacket, which gets the whole record and can tell
// them apart by sub. There a single entry and a run of entries have the same unit, 16 bytes for a
// table's status.
bool CServerViewItem::DispatchRoomRecord(const tagRoomRecord& record) {
  // NOTE: rows are looked up in order, so a main's SUB_ANY_RECORD row
  // comes after its own subs.
  static constexpr tagRoomRecordRow kRows[] = {
      // Main 1: the logon.
      {MDM_GR_LOGON, SUB_GR_LOGON_SUCCESS, Size::Exact, 8,
       CallRecordHandler<CRoomLogonRecords, &CRoomLogonRecords::OnLogonSuccess>},
      {MDM_GR_LOGON, SUB_GR_LOGON_FAILURE, Size::AtLeast, 4,
       CallRecordHandler<CRoomLogonRecords, &CRoomLogonRecords::OnLogonFailure>},
      {MDM_GR_LOGON, SUB_GR_LOGON_FINISH, Size::Any, 0,
       CallRecordHandler<CRoomLogonRecords, &CRoomLogonRecords::OnLogonFinish>},
      {MDM_GR_LOGON, SUB_GR_UPDATE_NOTIFY, Size::Exact, 15,
       CallRecordHandler<CRoomLogonRecords, &CRoomLogonRecords::OnUpdateNotify>},
      {MDM_GR_LOGON, SUB_GR_KEEP_ALIVE, Size::Any, 0, CallRecordHandler<CRoomLink, &CRoomLink::OnKeepAliveAnswer>},
      // Main 2: the server's configuration.
      {MDM_GR_CONFIG, SUB_GR_CONFIG_SERVER, Size::AtLeast, 10,
       CallRecordHandler<CRoomServerConfig, &CRoomServerConfig::OnServerConfig>},
      {MDM_GR_CONFIG, SUB_GR_SERVER_TIME, Size::AtLeast, 16,
       CallRecordHandler<CRoomServerConfig, &CRoomServerConfig::OnServerTime>},
      {MDM_GR_CONFIG, SUB_GR_USER_RIGHT, Size::AtLeast, 4,
       CallRecordHandler<CRoomServerConfig, &CRoomServerConfig::OnUserRight>},
      // Main 3: users, chat, whispers, trumpets, invitations and gifts.
      {MDM_GR_USER, SUB_GR_USER_COME, Size::AtLeast, 46,
       CallRecordHandler<CRoomUserRecords, &CRoomUserRecords::OnSubUserEnter>},
      {MDM_GR_USER, SUB_GR_USER_INFO, Size::AtLeast, 112,
       CallRecordHandler<CRoomUserRecords, &CRoomUserRecords::OnSubUserInfo>},
      {MDM_GR_USER, SUB_GR_USER_SCORE, Size::AtLeast, 69,
       CallRecordHandler<CRoomUserRecords, &CRoomUserRecords::OnSubUserScore>},
      {MDM_GR_USER, SUB_GR_USER_STATUS, Size::AtLeast, 35,
       CallRecordHandler<CRoomUserRecords, &CRoomUserRecords::OnSubUserStatus>},
      {MDM_GR_USER, SUB_GR_USER_TITLE, Size::Exact, 9,
       CallRecordHandler<CRoomUserRecords, &CRoomUserRecords::OnSubUserTitle>},
      {MDM_GR_USER, SUB_GR_USER_FLAGS, Size::Exact, 8,
       CallRecordHandler<CRoomUserRecords, &CRoomUserRecords::OnSubUserFlags>},
      {MDM_GR_USER, SUB_GR_REQUEST_FAILURE, Size::Above, 4, CallRecordHandler<CRoomSeating, &CRoomSeating::OnRequestFailure>},
      {MDM_GR_USER, SUB_GR_USER_CHAT, Size::Any, 0, CallRecordHandler<CRoomHallChat, &CRoomHallChat::OnSubUserChat>},
      {MDM_GR_USER, SUB_GR_USER_EXPRESSION, Size::Exact, 10,
       CallRecordHandler<CRoomHallChat, &CRoomHallChat::OnSubUserExpression>},
      {MDM_GR_USER, SUB_GR_WHISPER_CHAT, Size::Any, 0,
       CallRecordHandler<CRoomWhispers, &CRoomWhispers::OnSubUserWhisper>},
      {MDM_GR_USER, SUB_GR_WHISPER_EXPRESSION, Size::Exact, 10,
       CallRecordHandler<CRoomWhispers, &CRoomWhispers::OnSubWhisperExpression>},
      {MDM_GR_USER, SUB_GR_TRUMPET, Size::Any, 0, CallRecordHandler<CRoomTrumpets, &CRoomTrumpets::OnSubTrumpet>},
      {MDM_GR_USER, SUB_GR_TABLE_INVITE, Size::Exact, 9,
       CallRecordHandler<CRoomNotices, &CRoomNotices::OnSubTableInvite>},
      {MDM_GR_USER, SUB_GR_SOCIETY_INVITE, Size::Exact, 52,
       CallRecordHandler<CRoomNotices, &CRoomNotices::OnSubSocietyInvite>},
      {MDM_GR_USER, SUB_GR_SOCIETY_INVITE_ACCEPTED, Size::Any, 0,
       CallRecordHandler<CRoomNotices, &CRoomNotices::OnSubSocietyAccepted>},
      {MDM_GR_USER, SUB_GR_SOCIETY_INVITE_REFUSED, Size::Any, 0,
       CallRecordHandler<CRoomNotices, &CRoomNotices::OnSubSocietyRefused>},
      {MDM_GR_USER, SUB_GR_SERVER_NOTICE, Size::Above, 0,
       CallRecordHandler<CRoomNotices, &CRoomNotices::OnSubServerNotice>},
      {MDM_GR_USER, SUB_GR_PRESENT_QUERY, Size::Exact, 52,
       CallRecordHandler<CRoomPresents, &CRoomPresents::OnSubPresentInfo>},
      {MDM_GR_USER, SUB_GR_PRESENT_RECEIVED, Size::Exact, 13,
       CallRecordHandler<CRoomPresents, &CRoomPresents::OnSubPresentReceived>},
      {MDM_GR_USER, SUB_GR_PRESENT_REFUSED, Size::Exact, 68,
       CallRecordHandler<CRoomPresents, &CRoomPresents::OnSubPresentRefused>},
      // Main 4: the tables, read by the seating, and the room's default rule.
      {MDM_GR_STATUS, SUB_GR_TABLE_INFO, Size::Exact, 16,
       CallRecordHandler<CRoomSeating, &CRoomSeating::OnRoomTablePacket>},
      {MDM_GR_STATUS, SUB_GR_TABLE_STATUS, Size::Multiple, 16,
       CallRecordHandler<CRoomSeating, &CRoomSeating::OnRoomTablePacket>},
      {MDM_GR_STATUS, SUB_GR_TABLE_PLAYER, Size::Exact, 97,
       CallRecordHandler<CRoomSeating, &CRoomSeating::OnRoomTablePacket>},
      {MDM_GR_STATUS, SUB_GR_TABLE_PLAYERS, Size::Multiple, 97,
       CallRecordHandler<CRoomSeating, &CRoomSeating::OnRoomTablePacket>},
      {MDM_GR_STATUS, SUB_GR_TABLE_TEXT, Size::Exact, 82,
       CallRecordHandler<CRoomSeating, &CRoomSeating::OnRoomTablePacket>},
      {MDM_GR_STATUS, SUB_GR_TABLE_TEXTS, Size::Multiple, 82,
       CallRecordHandler<CRoomSeating, &CRoomSeating::OnRoomTablePacket>},
      {MDM_GR_STATUS, SUB_GR_ROOM_RULE, Size::Exact, 114,
       CallRecordHandler<CRoomServerConfig, &CRoomServerConfig::OnRoomRule>},
      // Main 6: the administration's answers.
      {MDM_GR_MANAGE, SUB_GR_OPTIONS_REPLY, Size::Exact, 90,
       CallRecordHandler<CRoomManageAnswers, &CRoomManageAnswers::OnSubOptionsReply>},
      {MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS, Size::Any, 0,
       CallRecordHandler<CRoomManageAnswers, &CRoomManageAnswers::OnSubLeftoverBetsSettled>},
      {MDM_GR_MANAGE, SUB_GR_LOAD_BETS_DONE, Size::Any, 0,
       CallRecordHandler<CRoomManageAnswers, &CRoomManageAnswers::OnSubBetsLoaded>},
      // Main 7: bets.
      {MDM_GR_BET, SUB_GR_BET_NOTICE, Size::Exact, 14, CallRecordHandler<CRoomNotices, &CRoomNotices::OnSubBetNotice>},
      {MDM_GR_BET, SUB_GR_BET_RESULT, Size::Exact, 12, CallRecordHandler<CRoomNotices, &CRoomNotices::OnSubBetResult>},
      // Main 8: matches.
      {MDM_GR_MATCH, SUB_GR_MATCH_CREATE, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubMatchDone>},
      {MDM_GR_MATCH, SUB_GR_MATCH_MODIFY, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubMatchDone>},
      {MDM_GR_MATCH, SUB_GR_MATCH_CANCEL, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubMatchDone>},
      {MDM_GR_MATCH, SUB_GR_MATCH_FLOWER_NOTICE, Size::Exact, 14,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnMatchFlowerNotice>},
      {MDM_GR_MATCH, SUB_GR_MATCH_FAILURE, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubMatchFailure>},
      // Main 9: lectures; an ignored request needs no answer.
      {MDM_GR_LECTURE, SUB_GR_LECTURE_CREATE, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubLectureDone>},
      {MDM_GR_LECTURE, SUB_GR_LECTURE_MODIFY, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubLectureDone>},
      {MDM_GR_LECTURE, SUB_GR_LECTURE_CANCEL, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubLectureDone>},
      {MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, Size::Any, 0,
       CallRecordHandler<CRoomMatchRecords, &CRoomMatchRecords::OnSubLectureList>},
      // Mains 100 and 200: game records, for the game windows.
      {MDM_GR_GAME, SUB_ANY_RECORD, Size::Any, 0,
       CallRecordHandler<CRoomFrameRelay, &CRoomFrameRelay::OnRoomGameData>},
      {MDM_GR_FRAME, SUB_ANY_RECORD, Size::Any, 0,
       CallRecordHandler<CRoomFrameRelay, &CRoomFrameRelay::OnRoomGameData>},
      // Main 1000: the server's messages.
      {MDM_GR_SYSTEM, SUB_GR_SYSTEM_MESSAGE, Size::Any, 0,
       CallRecordHandler<CRoomSystemMessages, &CRoomSystemMessages::OnSystemMessage>},
      {MDM_GR_SYSTEM, SUB_GR_SYSTEM_ACTION, Size::Any, 0,
       CallRecordHandler<CRoomSystemMessages, &CRoomSystemMessages::OnSystemAction>},
  };
  // The rows are static and shared by every room, so they name only a class and a method; this
  // bundle supplies the parts of the room that received the record. It is built anew on each call.
  // The values are matched by position, so their order follows the declaration of RoomHandlers and
  // not the order of the rows. A row for a part of a new class needs that part in RoomHandlers and
  // at the same place in this list; the fourteen parts here cover the fourteen classes that the
  // rows name.
  const RoomHandlers handlers{m_RoomLink, m_RoomSeating,    m_Trumpets,
                              m_Notices,  m_Presents, m_SystemMessages, m_MatchRecords,
                              m_Whispers, m_HallChat, m_UserRecords,    m_ManageAnswers, m_FrameRelay, m_LogonRecords, m_ServerConfig};
  // The first row that fits decides, and the search ends there whatever the outcome. A logon
  // success of 8 bytes passes its Exact 8 rule and reaches OnLogonSuccess; one of 9 bytes fails,
  // && skips the handler, and false goes back without a look at later rows. So a second row cannot
  // serve as another permitted size for the same sub. A record of MDM_GR_GAME fits its
  // SUB_ANY_RECORD row with whatever sub it carries and goes to the frame relay; a row for one
  // particular sub of that main would have to stand above it.
  for (const tagRoomRecordRow& row : kRows)
    if (row.main == record.main && (row.sub == record.sub || row.sub == SUB_ANY_RECORD))
      return PassesRecordSize(row, record.size) && row.handle(handlers, record);
  // Reached when no row fits, for example for a sub of MDM_GR_MATCH that the table does not list,
  // as that main has no SUB_ANY_RECORD row. Records of MDM_GR_GAME and MDM_GR_FRAME do not get
  // this far, because their rows take every sub. The caller sees the same false for an unknown
  // record, for a wrong size and for a handler that answered false, so the result alone does not
  // tell which of them happened.
  return false;
}
