/*
 * Deletes owned GDI handles and keeps a table of borrowed wrappers. The table is keyed by handle
 * and type, so one handle asked for as two classes gets two wrappers.
 */
#include "platform/mfc/CGdiObject.h"

#include <map>
#include <utility>

namespace {

using TempKey = std::pair<HGDIOBJ, std::size_t>;

std::map<TempKey, std::unique_ptr<CGdiObject>>& TempMap() {
  static std::map<TempKey, std::unique_ptr<CGdiObject>> map;
  return map;
}

} // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object)
    return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject)
    return FALSE;
  // Detach empties the member first, so a second call finds nothing to delete.
  return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::KeepTemporary(HGDIOBJ object, std::size_t kind, std::unique_ptr<CGdiObject> made) {
  auto& map = TempMap();
  auto it = map.find(TempKey{object, kind});
  if (it != map.end()) {
    // The surplus wrapper dies on return; with its handle still set, its destructor would delete
    // the borrowed object.
    made->m_hObject = nullptr;
    return it->second.get();
  }
  CGdiObject* kept = made.get();
  map.emplace(TempKey{object, kind}, std::move(made));
  return kept;
}

void CGdiObject::DeleteTempMap() {
  for (auto& [key, temporary] : TempMap())
    temporary->m_hObject = nullptr;
  TempMap().clear();
}
