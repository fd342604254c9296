/*
 * Maps GDI handles to shared objects in one table guarded by a mutex. Register adds an owner, Find
 * hands out a further reference, and Unregister drops the table's own, so an object can outlive
 * its handle.
 */
#include "platform/win32/GdiObject.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Entry {
  std::shared_ptr<GdiObject> object;
  bool stock = false;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<HGDIOBJ, Entry> entries;
};

Table& TheTable() {
  static Table* table = new Table; // NOTE: never freed, so objects outlive static destructors.
  return *table;
}

} // namespace

HGDIOBJ GdiObject::Register(std::shared_ptr<GdiObject> object, bool stock) {
  if (!object)
    return nullptr;
  HGDIOBJ handle = object->Handle();
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.entries[handle] = Entry{std::move(object), stock};
  return handle;
}

std::shared_ptr<GdiObject> GdiObject::Find(HGDIOBJ handle) {
  if (!handle)
    return nullptr;
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  return it == table.entries.end() ? nullptr : it->second.object;
}

bool GdiObject::Unregister(HGDIOBJ handle) {
  // Declared before the guard, so it is destroyed after the mutex is free; a destructor that came
  // back to this table would otherwise block.
  std::shared_ptr<GdiObject> doomed; // released outside the lock
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  if (it == table.entries.end())
    return false;
  if (!it->second.stock) {
    doomed = std::move(it->second.object);
    table.entries.erase(it);
  }
  return true;
}
