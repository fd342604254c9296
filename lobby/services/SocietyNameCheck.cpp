/*
 * Tests a name in a fixed order and returns the first failure's message.
 */
#include "lobby/services/SocietyNameCheck.h"

#include "platform/cordwain/CRichEditMessage.h"

LPCTSTR CheckSocietyName(const CString& name) {
  if (name.GetLength() < 2) return TEXT("输入的社团名称过短！");
  // Filtered as a copy, since name is const.
  CString filtered = name;
  if (!CRichEditMessage::FilterChatString(filtered)) return TEXT("社团名称中含有敏感字符,请重新输入！");
  if (name.Find(u' ') >= 0) return TEXT("社团名称中含有空格,请重新输入！");
  return nullptr;
}
