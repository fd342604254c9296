/*
 * Manages the life of menu handles and hands out shared wrappers for handles that came from
 * elsewhere. Temporary wrappers sit in one static map keyed by handle, and their flag keeps the
 * destructor from destroying a menu they do not own.
 */
#include "platform/mfc/CMenu.h"

#include <map>
#include <memory>
#include <utility>

namespace {

// Wrappers of handles that no CMenu owns, kept until the handle dies.
std::map<HMENU, std::unique_ptr<CMenu>>& Temporaries() {
  static std::map<HMENU, std::unique_ptr<CMenu>> map;
  return map;
}

}  // namespace

CMenu::~CMenu() {
  if (!m_temporary) DestroyMenu();
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detach clears m_hMenu before the handle is destroyed, so a second call, or the destructor,
  // finds null and does nothing.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !::IsMenu(menu)) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() { return std::exchange(m_hMenu, nullptr); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  // The first call only measured; the second is given length + 1 to fit the terminator.
  TCHAR* buffer = text.GetBufferSetLength(length);
  ::GetMenuString(m_hMenu, item, buffer, length + 1, flags);
  text.ReleaseBuffer(length);
  return length;
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!::IsMenu(menu)) return nullptr;
  // Handles can be reused by the system, so wrappers of dead menus go first. A pointer from an
  // earlier call is therefore good only while its menu lives.
  std::erase_if(Temporaries(), [](const auto& entry) { return !::IsMenu(entry.first); });
  auto& slot = Temporaries()[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
    slot->m_temporary = true;
  }
  return slot.get();
}
