/*
 * Turns invitation, notice and bet records into text lines and boxes of the room's window. The two
 * invitation handlers drop what does not qualify, ask the user under a program-wide guard, and
 * then act on the answer: the table invitation goes on to the seating part, the society invitation
 * sends a reply to the server. A handler's false means a malformed record; an invitation that is
 * ignored or declined still returns true.
 */
#include "lobby/room/CRoomNotices.h"

#include <cstring>

#include "lobby/room/CRoomSeating.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/ITableViewFrame.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/cordwain/CInformation.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/WinTime.h"
#include "lobby/base/FixedText.h"
#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "sound/Tonevale.h"

namespace {

constexpr UINT INVITE_SECONDS = 30;
constexpr int NOTICE_TEXT_LENGTH = 256;
constexpr int BET_TEXT_LENGTH = 128;
constexpr BYTE INVITE_FROM_NOBODY = 1;
constexpr BYTE INVITE_FROM_FRIENDS = 2;

// One question of each kind at a time, in the whole program.
bool g_bTableInviteAsked = false;
bool g_bSocietyInviteAsked = false;

// Holds a guard while its question is open.
class CQuestionGuard {
public:
  // The destructor clears the flag, so no way out of the guarded block can leave it set and shut
  // out later invitations.
  explicit CQuestionGuard(bool& guard) : m_guard(guard) { m_guard = true; }
  ~CQuestionGuard() { m_guard = false; }
  CQuestionGuard(const CQuestionGuard&) = delete;
  CQuestionGuard& operator=(const CQuestionGuard&) = delete;

private:
  bool& m_guard;
};

// The length counts a terminating null: with 256 a text of 255 characters stays whole, and one of
// 256 loses its last.
CString Limited(const CString& text, int length) { return text.GetLength() < length ? text : text.Left(length - 1); }

}  // namespace

bool CRoomNotices::OnSubTableInvite(const BYTE* data, WORD size) {
  if (size != sizeof(tagTableInvite))
    return false;
  // An invitation that arrives while another is being asked is dropped, not queued.
  if (g_bTableInviteAsked)
    return true;
  const tagTableInvite invite = ReadRoomRecord<tagTableInvite>(data);
  const WORD table = invite.wTableID;
  // The invitation must be for this server, and a table whose game state is 1 is not offered.
  if (invite.wServerID != m_Room.GetServerID() || m_Grid.GetGameState(table) == 1)
    return true;
  IClientUserItem* inviter = m_Room.SearchRosterUser(invite.dwInviterUserID);
  // The inviter must be in the roster and still hold a table; a detested one is ignored without a
  // word to the user.
  if (inviter == nullptr || inviter->GetTableID() == INVALID_TABLE || inviter->GetCompanion() == COMPANION_DETEST)
    return true;
  const CParameterGlobal* parameters = CParameterGlobal::GetInstance();
  // Without the parameters object the mode is 0, which lets every inviter through who passed the
  // checks above.
  const BYTE mode = parameters != nullptr ? parameters->m_cbInviteMode : 0;
  if (mode == INVITE_FROM_NOBODY || (mode == INVITE_FROM_FRIENDS && inviter->GetCompanion() != COMPANION_FRIEND))
    return true;

  // The inner block ends the guard as soon as the question is answered, so the seat request and
  // its boxes below do not hold back a new invitation.
  int answer = IDNO;
  {
    CQuestionGuard guard(g_bTableInviteAsked);
    m_Room.Window().ActivateRoom();
    if (Tonevale* sound = Tonevale::GetInstance())
      sound->Play2D(SOUND_INVITATION, SoundSource::TYPE_EFFECT, false);
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString line;
    // Table ids count from 0 and are shown from 1, so id 4 reads as table 5.
    line.Format(u"%d:%02d:%02d  [ %s ]邀请您加入[ 第%d桌 ]进行对局.", int(now.wHour), int(now.wMinute),
                int(now.wSecond), inviter->GetNickName(), int(table) + 1);
    m_Room.Window().InsertSystemString(Limited(line, NOTICE_TEXT_LENGTH));
    CString question;
    question.Format(invite.cbInviteKind == INVITE_KIND_COACHING
                        ? u"[ %s ]邀请您加入[ 第%d桌 ]进行[ 付费指导 ]对局，是否同意？"
                        : u"[ %s ]邀请您加入[ 第%d桌 ]进行对局，是否同意？",
                    inviter->GetNickName(), int(table) + 1);
    answer = m_Room.Window().ShowRoomMessage(Limited(question, NOTICE_TEXT_LENGTH), MB_YESNO | MB_ICONINFORMATION, INVITE_SECONDS);
  }
  if (answer != IDYES)
    return true;
  WORD chair = INVALID_CHAIR;
  // The free chair is looked up after the answer, because the table may have filled up while the
  // question was open.
  if (m_Grid.GetNullChairCount(table, &chair) == 0) {
    m_Room.Window().ShowRoomMessage(u"此游戏桌已经没有空位置了！", MB_ICONINFORMATION, 0);
    return true;
  }
  m_Seating.SetRequestedGameKind(GAME_KIND_ANY);
  // With automatic 0, TrySitDown asks for no password and sends an empty one, even when the table
  // is locked.
  m_Seating.TrySitDown(table, chair, 0);
  return true;
}

bool CRoomNotices::OnSubSocietyInvite(const BYTE* data, WORD size) {
  if (size != sizeof(tagSocietyInvite))
    return false;
  if (g_bSocietyInviteAsked)
    return true;
  // The names are read in place from the record, each limited to its 11 characters.
  const CString nickName =
      FixedText(reinterpret_cast<const WCHAR*>(data + offsetof(tagSocietyInvite, szNickName)), 11);
  const CString society =
      FixedText(reinterpret_cast<const WCHAR*>(data + offsetof(tagSocietyInvite, szSocietyName)), 11);
  int answer = IDNO;
  {
    CQuestionGuard guard(g_bSocietyInviteAsked);
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString line;
    line.Format(u"%d:%2d:%2d  [ %s ] 邀请您加入 [ %s ] 社团.", int(now.wHour), int(now.wMinute), int(now.wSecond),
                nickName.GetString(), society.GetString());
    m_Room.Window().InsertSystemString(Limited(line, NOTICE_TEXT_LENGTH));
    CString question;
    question.Format(u"[ %s ] 邀请您加入 [ %s ] 社团，是否同意？", nickName.GetString(), society.GetString());
    answer = m_Room.Window().ShowRoomMessage(Limited(question, NOTICE_TEXT_LENGTH), MB_YESNO | MB_ICONINFORMATION, INVITE_SECONDS);
    tagSocietyInviteAnswer reply{};
    // The reference is copied back unchanged, so the reply names the invitation it belongs to.
    std::memcpy(reply.dwReference, data + offsetof(tagSocietyInvite, dwReference), sizeof reply.dwReference);
    // Whatever ends the box other than a yes is sent as a refusal, so the server gets an answer to
    // each question asked.
    reply.cbAccepted = answer == IDYES ? 1 : 0;
    m_Room.SendSocketData(MDM_GR_USER, SUB_GR_SOCIETY_INVITE_ANSWER, &reply, sizeof reply);
  }
  return true;
}

bool CRoomNotices::OnSubSocietyAccepted() {
  m_Room.Window().ShowRoomMessage(u"对方接受邀请加入社团成功!", MB_ICONINFORMATION, 0);
  return true;
}

bool CRoomNotices::OnSubSocietyRefused() {
  m_Room.Window().ShowRoomMessage(u"很遗憾!对方不接受您的入社邀请!", MB_ICONINFORMATION, 0);
  return true;
}

bool CRoomNotices::OnSubServerNotice(const BYTE* data, WORD size) {
  if (data == nullptr || size == 0)
    return false;
  // A record with the head alone carries no text: it is accepted without a box, while an empty one
  // above is an error.
  if (size <= SERVER_NOTICE_HEAD)
    return true;
  // The length is turned from bytes into characters; an odd last byte falls away in the division.
  const CString text = FixedText(reinterpret_cast<const WCHAR*>(data + SERVER_NOTICE_HEAD),
                                 (size - SERVER_NOTICE_HEAD) / int(sizeof(WCHAR)));
  m_Room.Window().ShowRoomMessage(text, MB_ICONINFORMATION, 0);
  return true;
}

bool CRoomNotices::OnSubBetResult(const BYTE* data, WORD size) {
  if (size != sizeof(tagBetResult))
    return false;
  const tagBetResult result = ReadRoomRecord<tagBetResult>(data);
  // Table and stage both count from 0 in the record and from 1 in the texts.
  const int table = int(result.wTableID) + 1, stage = int(result.cbStage) + 1;
  const long long silver = result.lSilver;
  CString text;
  LPCTSTR caption = u"提示";
  switch (result.cbResult) {
    case BET_RESULT_WON:
      text.Format(u"您在[第%d桌]游戏[第%d阶段]竞猜中获胜,净收益[%I64d银两].", table, stage, silver);
      caption = u"恭喜";
      break;
    case BET_RESULT_LOST:
      text.Format(u"很遗憾,您在[第%d桌]游戏[第%d阶段]竞猜中没有猜中.", table, stage);
      break;
    case BET_RESULT_REFUNDED:
      text.Format(u"[第%d桌]游戏[第%d阶段]竞猜中没有任何玩家猜中结果,系统退还您的[%I64d银两].", table, stage,
                  silver);
      break;
    // An unknown result is accepted without a line or a box.
    default:
      return true;
  }
  text = Limited(text, BET_TEXT_LENGTH);
  m_Room.Window().InsertSystemString(text);
  CInformation information(IRoomHost::GetOpenHostWindow());
  information.ShowMessageBox(caption, text, MB_OK, 0);
  return true;
}

bool CRoomNotices::OnSubBetNotice(const BYTE* data) {
  m_Room.SearchRosterUser(ReadRoomRecord<DWORD>(data));
  return true;
}
