/*
 * Prefers a handler for the exact main and sub over one for the main alone; unclaimed messages
 * return true.
 */
#include "service/CRoomServerDispatch.h"

bool CRoomServerDispatch::Dispatch(tagRoomMember& member, WORD main, WORD sub, const std::vector<BYTE>& data) const {
  if (const auto found = m_Subs.find({main, sub}); found != m_Subs.end()) return found->second(member, sub, data);
  if (const auto found = m_Mains.find(main); found != m_Mains.end()) return found->second(member, sub, data);
  return true;
}
