/*
 * Counts a member's online seconds toward his next gift and pays the stages in order, one at a
 * time. GiftSeconds brings the count up to date, so it runs before progress is reported, checked
 * or saved. A paid stage changes the silver first, then the progress, and then tells the user.
 */
#include "service/CRoomGiftDesk.h"

#include <ctime>

#include "protocol/GameServerRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "service/RecordFields.h"

// The local offset is added before dividing, so the number changes at local midnight: at eight
// hours ahead, 16:00 UTC on day 0 gives 57600 + 28800 = 86400, day 1.
std::int64_t CRoomGiftDesk::GiftDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::int64_t(now + local.tm_gmtoff) / 86400;
}

// A stretch of 2500 ms adds 2 seconds and moves onlineFrom to 500 ms before now. Unsigned
// subtraction keeps this right when the clock wraps. Time without a link moves onlineFrom but adds
// nothing, and on a new day the stretch so far is dropped.
DWORD CRoomGiftDesk::GiftSeconds(tagRoomMember& member) {
  const DWORD now = RoomClockMs();
  const std::int64_t today = GiftDay();
  if (member.gifts.day != today) member.gifts = tagGiftProgress{today, 0, 0};
  else if (member.session != nullptr) member.gifts.onlineSeconds += (now - member.onlineFrom) / 1000;
  // The part of a second not counted yet stays in the stretch.
  member.onlineFrom = now - (now - member.onlineFrom) % 1000;
  return member.gifts.onlineSeconds;
}

void CRoomGiftDesk::SaveGifts(tagRoomMember& member) {
  GiftSeconds(member);
  m_Standing.SaveGifts(member.account.userId, member.gifts);
}

bool CRoomGiftDesk::OnPresentQuery(tagRoomMember& member, const std::vector<BYTE>& data) {
  if (!data.empty()) return false;
  const DWORD online = GiftSeconds(member);
  tagOnlinePresentInfo info{};
  // Collected stages show 0 left, the next one what is missing, and later ones their full time,
  // since their count has not begun.
  for (BYTE stage = 0; stage < PRESENT_STAGE_COUNT; ++stage) {
    info.wStageTime[stage] = PRESENT_STAGE_TIME[stage];
    info.lStageSilver[stage] = PRESENT_STAGE_SILVER[stage];
    const bool collected = stage < member.gifts.collected;
    info.cbStageState[stage] = collected ? PRESENT_STATE_COLLECTED : PRESENT_STATE_OPEN;
    if (collected) info.wRemainTime[stage] = 0;
    else if (stage == member.gifts.collected)
      info.wRemainTime[stage] = WORD(online >= PRESENT_STAGE_TIME[stage] ? 0 : PRESENT_STAGE_TIME[stage] - online);
    else info.wRemainTime[stage] = PRESENT_STAGE_TIME[stage];
  }
  member.session->SendUnit(MDM_GR_USER, SUB_GR_PRESENT_QUERY, &info, sizeof info);
  return true;
}

bool CRoomGiftDesk::OnPresentReceive(tagRoomMember& member, const std::vector<BYTE>& data) {
  BYTE stage = 0;
  if (!ReadExact(data, stage)) return false;
  const DWORD online = GiftSeconds(member);
  std::u16string refusal;
  // Testing for the last stage first keeps the table lookup in range: past it, stage equals
  // collected, which is below PRESENT_STAGE_COUNT.
  if (member.gifts.collected >= PRESENT_STAGE_COUNT) refusal = u"今日的在线礼包已全部领取！";
  else if (stage != member.gifts.collected || online < PRESENT_STAGE_TIME[stage]) refusal = u"领取时间未到，请继续在线！";
  // The remainder keeps the index in range for a stage that was refused above; that amount is not
  // paid.
  const LONGLONG silver =
      PresentSilver(PRESENT_STAGE_SILVER[stage % PRESENT_STAGE_COUNT], GameLevel(member.account), 0);
  // If the silver cannot be changed, the stage stays uncollected and can be asked for again.
  if (refusal.empty() && !m_Accounts.ChangeSilver(member.account.userId, silver)) refusal = u"礼包领取失败，请稍后再试！";
  if (!refusal.empty()) {
    tagPresentRefused record{};
    SET_RECORD_TEXT(record, szMessage, refusal);
    member.session->SendUnit(MDM_GR_USER, SUB_GR_PRESENT_REFUSED, &record, sizeof record);
    return true;
  }
  ++member.gifts.collected;
  // Each stage counts from zero; seconds beyond the one just paid are not carried over.
  member.gifts.onlineSeconds = 0;
  m_Standing.SaveGifts(member.account.userId, member.gifts);
  const tagPresentReceived received{stage, silver, 0};
  member.session->SendUnit(MDM_GR_USER, SUB_GR_PRESENT_RECEIVED, &received, sizeof received);
  m_Out.SendSilver(member.account.userId);
  return true;
}
