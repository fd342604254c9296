/*
 * Frames a record of code 0 and its text as one unit, in a buffer sized for head and record.
 */
#include "service/LinkRefusal.h"

#include "platform/netharbor/WireFormat.h"
#include "service/RecordFields.h"

std::vector<BYTE> LinkRefusalUnit(WORD main, WORD sub) {
  const std::vector<BYTE> record = CodeAndText(0, u"服务器人数已满，请稍后再试！");
  std::vector<BYTE> unit(wire::UNIT_HEAD_SIZE + record.size());
  wire::EncodeUnit(unit.data(), main, sub, record.data(), record.size());
  return unit;
}
