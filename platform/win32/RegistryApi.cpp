// The registry calls on RegistryTree, kept in the settings folder's
// "registry.txt". Every call reads the file, and every change writes it
// back at once, so that other handles and later runs see it.

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/RegistryTree.h"
#include "platform/win32/SettingsFileReader.h"
#include "platform/win32/WinProfile.h"
#include "platform/win32/WinRegistry.h"

namespace {

// What a handle stands for. It holds a path and not a place in a tree, because each call loads a
// tree of its own and the key may have been deleted in the meantime.
struct OpenKey {
  std::u16string path;
  REGSAM access = 0;
};

// Open handles are numbers from 1 up, never reused.
struct Registry {
  // Guards the handle table and the counter, and is also held while a call reads and writes the
  // file.
  std::mutex mutex;
  std::map<std::uintptr_t, OpenKey> handles;
  std::uintptr_t next = 1;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The handle's key, or nothing for an unknown handle.
std::optional<OpenKey> KeyOf(const Registry& registry, HKEY key) {
  // The two roots are fixed handles with full access. They never enter the table, so they work
  // without being opened.
  if (key == HKEY_CURRENT_USER) return OpenKey{u"HKEY_CURRENT_USER", KEY_ALL_ACCESS};
  if (key == HKEY_LOCAL_MACHINE) return OpenKey{u"HKEY_LOCAL_MACHINE", KEY_ALL_ACCESS};
  const auto found = registry.handles.find(reinterpret_cast<std::uintptr_t>(key));
  if (found == registry.handles.end()) return std::nullopt;
  return found->second;
}

// The registry as it is on disk. False when a file exists but cannot be
// read: then nothing may be written over it.
bool Load(RegistryTree& tree) {
  std::string text;
  const std::string path = GetRegistryFilePath();
  if (!ReadSettingsFile(path, text)) {
    tree.Parse({});
    // Reading failed: if there is no file, the empty tree may be saved as a new one; if there is
    // one, the result is false and writers must stop.
    return ::access(path.c_str(), F_OK) != 0;
  }
  tree.Parse(text);
  return true;
}

LSTATUS Save(const RegistryTree& tree) {
  return WriteFileAtomically(GetRegistryFilePath(), tree.Serialize()) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// The caller must hold the registry's mutex. The create and open calls do so through the lock in
// their Call.
HKEY NewHandle(Registry& registry, std::u16string path, REGSAM access) {
  // Counting from 1 keeps a null handle from ever naming a key, and without reuse a closed handle
  // stays unknown instead of reaching another key.
  const std::uintptr_t id = registry.next++;
  registry.handles[id] = OpenKey{std::move(path), access};
  return reinterpret_cast<HKEY>(id);
}

std::u16string_view NameOf(LPCTSTR name) { return name ? std::u16string_view(name) : std::u16string_view(); }

// The work of one call: the tree loaded, the handle's key resolved and
// checked to exist.
struct Call {
  // Held as long as the Call lives, which covers the change and its save. The mutex is not
  // recursive, so calling Begin or RegCloseKey while a Call is alive would deadlock.
  std::unique_lock<std::mutex> lock;
  RegistryTree tree;
  bool writable = false;
  std::u16string path;
  REGSAM access = 0;
  LSTATUS status = ERROR_SUCCESS;
};

// Callers must test status before using the rest; for an unknown handle the tree is not even
// loaded. An unreadable file is no error here: it only clears writable, which the changing calls
// check for themselves.
Call Begin(HKEY key) {
  Registry& registry = TheRegistry();
  Call call{std::unique_lock<std::mutex>(registry.mutex)};
  const std::optional<OpenKey> open = KeyOf(registry, key);
  if (!open) {
    call.status = ERROR_INVALID_HANDLE;
    return call;
  }
  call.path = open->path;
  call.access = open->access;
  call.writable = Load(call.tree);
  // A handle outlives its key: after the key is deleted through another handle, calls on this one
  // end here.
  if (!call.tree.HasKey(call.path)) call.status = ERROR_KEY_DELETED;
  return call;
}

}  // namespace

std::string GetRegistryFilePath() { return GetSettingsFolder() + "/registry.txt"; }

LSTATUS RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM access, LPVOID, PHKEY result,
                       DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  const std::u16string path = RegistryTree::Join(call.path, NameOf(subKey));
  // Opening a key that exists changes nothing on disk, so it works even when the file may not be
  // written.
  const bool created = !call.tree.HasKey(path);
  if (created) {
    if (!call.writable) return ERROR_WRITE_FAULT;
    call.tree.CreateKey(path);
    // The handle is made only after the save succeeded. On failure the caller keeps a null result
    // and the changed tree is thrown away with the Call.
    if (const LSTATUS saved = Save(call.tree); saved != ERROR_SUCCESS) return saved;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(TheRegistry(), path, access);
  return ERROR_SUCCESS;
}

// The requested access is not judged here but stored with the handle, and setting or deleting a
// value checks it later.
LSTATUS RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  const std::u16string path = RegistryTree::Join(call.path, NameOf(subKey));
  if (!call.tree.HasKey(path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(TheRegistry(), path, access);
  return ERROR_SUCCESS;
}

// Does without Begin, as it needs no tree, and so a handle whose key is already deleted can still
// be closed. Closing the same handle twice gives ERROR_INVALID_HANDLE.
LSTATUS RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  Registry& registry = TheRegistry();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.handles.erase(reinterpret_cast<std::uintptr_t>(key)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegSetValueEx(HKEY key, LPCTSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
  RegistryTree::Value value;
  value.type = type;
  if (type == REG_SZ) {
    // The size is in bytes, so an odd last byte falls away in the division. The bytes are copied
    // since data need not be aligned for char16_t.
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    // Cuts at the first zero. Without one, find returns npos and min keeps the whole length.
    text.resize(std::min(text.size(), text.find(u'\0')));
    // Strings are stored with exactly one closing zero: "ab" passed as 4 bytes without a zero or
    // as 6 bytes with it is stored as the same 6 bytes.
    value.data.assign((text.size() + 1) * sizeof(char16_t), 0);
    std::memcpy(value.data.data(), text.data(), text.size() * sizeof(char16_t));
  } else if ((type == REG_DWORD && size == sizeof(DWORD)) || type == REG_BINARY) {
    // With size 0 data may be null and the value stays empty. Only REG_BINARY comes here that way,
    // as a REG_DWORD must have its full size.
    if (size != 0) value.data.assign(data, data + size);
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  if ((call.access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  if (!call.writable) return ERROR_WRITE_FAULT;
  call.tree.SetValue(call.path, NameOf(name), std::move(value));
  return Save(call.tree);
}

LSTATUS RegQueryValueEx(HKEY key, LPCTSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  // Points into the tree of this call, so it must not be used after the Call is gone.
  const RegistryTree::Value* value = call.tree.FindValue(call.path, NameOf(name));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  if (size == nullptr) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(value->data.size());
  // The caller's room is read before *size is overwritten with the needed size. With room for 4
  // bytes and a value of 6, *size becomes 6, data stays untouched and ERROR_MORE_DATA tells the
  // caller to retry. A null data asks for the size alone.
  const DWORD room = *size;
  *size = needed;
  if (data == nullptr) return ERROR_SUCCESS;
  if (room < needed) return ERROR_MORE_DATA;
  if (needed != 0) std::memcpy(data, value->data.data(), needed);
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValue(HKEY key, LPCTSTR name) {
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  if ((call.access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  if (!call.writable) return ERROR_WRITE_FAULT;
  // A missing value returns before the save, so the file is not rewritten for nothing.
  if (!call.tree.DeleteValue(call.path, NameOf(name))) return ERROR_FILE_NOT_FOUND;
  return Save(call.tree);
}

LSTATUS RegDeleteKey(HKEY key, LPCTSTR subKey) {
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  const std::u16string path = RegistryTree::Join(call.path, NameOf(subKey));
  if (!call.tree.HasKey(path)) return ERROR_FILE_NOT_FOUND;
  // Roots and keys that still have sub-keys are refused; RegDeleteTree is the call that takes
  // sub-keys along.
  if (RegistryTree::IsRoot(path) || !call.tree.SubKeys(path).empty()) return ERROR_ACCESS_DENIED;
  if (!call.writable) return ERROR_WRITE_FAULT;
  call.tree.DeleteTree(path);
  return Save(call.tree);
}

LSTATUS RegDeleteTree(HKEY key, LPCTSTR subKey) {
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  const std::u16string path = RegistryTree::Join(call.path, NameOf(subKey));
  if (!call.tree.HasKey(path)) return ERROR_FILE_NOT_FOUND;
  if (!call.writable) return ERROR_WRITE_FAULT;
  // Without a sub-key the key itself stays, emptied.
  if (path == call.path) {
    call.tree.EmptyKey(path);
  } else {
    call.tree.DeleteTree(path);
  }
  // The whole removal is one change in memory followed by one save, so no half-removed tree is
  // written on the way.
  return Save(call.tree);
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameCount, DWORD*, LPTSTR, DWORD*, LPVOID) {
  if (name == nullptr || nameCount == nullptr) return ERROR_INVALID_PARAMETER;
  Call call = Begin(key);
  if (call.status != ERROR_SUCCESS) return call.status;
  // The list is built anew for each call, so deleting while enumerating shifts the indexes. With
  // a, b and c, deleting a and then asking for index 1 gives c and skips b.
  const std::vector<std::u16string> names = call.tree.SubKeys(call.path);
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  const std::u16string& found = names[index];
  // The count going in includes the closing zero, the one coming out does not: "abc" needs 4 and
  // reports 3. When the room is too small the count is left as it was, unlike the size in
  // RegQueryValueEx.
  if (found.size() + 1 > *nameCount) return ERROR_MORE_DATA;
  found.copy(name, found.size());
  name[found.size()] = 0;
  *nameCount = static_cast<DWORD>(found.size());
  return ERROR_SUCCESS;
}
