/*
 * Keeps a process-wide list of modules and finds their resources and strings by name or number. A
 * Registrar adds its module when constructed, parsing the string resources once at that point, and
 * removes it when destroyed. Lookups take the registry's mutex and walk the modules in the order
 * SearchOrder gives; the first match wins. A handle is the address of a list entry, and results
 * point into a module's item table or strings, so both hold only while that module stays
 * registered.
 */
#include "platform/win32/ResourceModule.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win32/Utf.h"
#include "platform/win32/WinResource.h"

namespace {

// The name and the strings are copies, but items is the registrant's own table and must outlive
// the entry.
struct Module {
  std::string name;
  bool program = false;
  const ResourceItem* items = nullptr;
  std::size_t count = 0;
  std::map<UINT, std::u16string> strings;
};

struct Registry {
  std::mutex mutex;
  std::list<Module> modules; // stable addresses: a module handle points at one
};

Registry& TheRegistry() {
  // Made on first use, so registrars that run during static initialization find it ready in
  // whatever order they come.
  static Registry* registry = new Registry; // NOTE: never freed; modules unregister at unload.
  return *registry;
}

HINSTANCE HandleOf(Module& module) { return reinterpret_cast<HINSTANCE>(&module); }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Takes one to five decimal digits and nothing else, so stoul can neither fail nor overflow.
// Leading zeros are accepted: "007" is 7.
std::optional<UINT> NumberOf(std::string_view text) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return UINT(std::stoul(std::string(text)));
}

// The folder that holds resources of a numeric type.
const char* FolderOfType(ULONG_PTR type) {
  // Two numbers lead to the cursor folder and two to the icon folder, so either finds the same
  // items. A number without a folder matches nothing.
  switch (type) {
  case 1:
  case 12: return "cursor";
  case 2: return "bitmap";
  case 3:
  case 14: return "icon";
  case 5: return "dialog";
  case 6: return "string";
  case 10: return "rcdata";
  default: return nullptr;
  }
}

// A resource name or type from FindResource: a number, "#123", or a text.
struct Key {
  std::optional<UINT> number;
  std::string text; // lower case
};

Key KeyOf(LPCWSTR value) {
  Key key;
  if (IS_INTRESOURCE(value)) {
    key.number = UINT(reinterpret_cast<ULONG_PTR>(value));
    return key;
  }
  std::string text = Utf8FromUtf16(value);
  // "#123" becomes the number 123. If the rest is not a number, as in "#12a", number stays empty
  // and the whole text is compared.
  if (text.size() > 1 && text[0] == '#')
    key.number = NumberOf(std::string_view(text).substr(1));
  key.text = Lower(text);
  return key;
}

bool TypeMatches(const ResourceItem& item, const Key& type) {
  if (type.number) {
    const char* folder = FolderOfType(*type.number);
    return folder && Lower(item.folder) == folder;
  }
  return Lower(item.folder) == type.text;
}

bool NameMatches(const ResourceItem& item, const Key& name) {
  if (name.number)
    return NumberOf(item.stem) == name.number;
  return Lower(item.stem) == name.text;
}

// Reads lines of an id, one blank or tab, and the text; further blanks belong to the text. Lines
// without an id or a gap are skipped, and a repeated id takes the last text.
void ParseStrings(const ResourceItem& item, std::map<UINT, std::u16string>* strings) {
  std::string_view text(reinterpret_cast<const char*>(item.data), item.size);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    std::size_t gap = line.find_first_of(" \t");
    std::optional<UINT> id = NumberOf(line.substr(0, gap));
    if (!id || gap == std::string_view::npos)
      continue;
    std::string value;
    for (std::size_t i = gap + 1; i < line.size(); ++i) {
      // A backslash and "n" or "t" become a line feed or a tab, and before another character the
      // backslash is dropped, so two give one. A backslash that ends the line is kept.
      if (line[i] == '\\' && i + 1 < line.size()) {
        char next = line[++i];
        value += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        value += line[i];
      }
    }
    (*strings)[*id] = Utf16FromUtf8(value);
  }
}

// Only compares addresses and never follows the handle, so an unknown one gives null.
Module* ModuleOf(Registry& registry, HINSTANCE handle) {
  for (Module& module : registry.modules)
    if (HandleOf(module) == handle)
      return &module;
  return nullptr;
}

// The modules a lookup searches: the one given, or the program's and then
// the others for a null handle.
std::vector<Module*> SearchOrder(Registry& registry, HINSTANCE handle) {
  std::vector<Module*> order;
  // An unknown handle leaves the order empty, so the lookup finds nothing and does not turn to
  // other modules.
  if (handle) {
    if (Module* module = ModuleOf(registry, handle))
      order.push_back(module);
    return order;
  }
  for (Module& module : registry.modules)
    if (module.program)
      order.push_back(&module);
  for (Module& module : registry.modules)
    if (!module.program)
      order.push_back(&module);
  return order;
}

} // namespace

ResourceModule::Registrar::Registrar(const char* module, bool program, const ResourceItem* items, std::size_t count) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // The entry is filled in place because its address in the list becomes the handle; the lock
  // keeps lookups from seeing it half made.
  Module& made = registry.modules.emplace_back();
  made.name = module;
  made.program = program;
  made.items = items;
  made.count = count;
  for (std::size_t i = 0; i < count; ++i)
    if (Lower(items[i].folder) == "string")
      ParseStrings(items[i], &made.strings);
  m_handle = HandleOf(made);
}

ResourceModule::Registrar::~Registrar() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.modules.remove_if([this](Module& module) { return HandleOf(module) == m_handle; });
}

HINSTANCE ResourceModule::Find(std::u16string_view name) {
  std::string wanted = Lower(Utf8FromUtf16(name));
  // Drops the endings in this order, so "Foo.DLL" is looked up as "foo". A name that is nothing
  // but an ending is kept. Registered names are not trimmed, so they must come without one.
  for (const char* suffix : {".dll", ".exe", ".so"})
    if (wanted.size() > std::string_view(suffix).size() && wanted.ends_with(suffix))
      wanted.resize(wanted.size() - std::string_view(suffix).size());
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (Module& module : registry.modules)
    if (Lower(module.name) == wanted)
      return HandleOf(module);
  return nullptr;
}

HINSTANCE ResourceModule::Program() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (Module& module : registry.modules)
    if (module.program)
      return HandleOf(module);
  return nullptr;
}

const ResourceItem* ResourceModule::Lookup(HINSTANCE handle, LPCWSTR name, LPCWSTR type) {
  // A null pointer is also what the integer id 0 looks like, so id 0 is never found.
  if (!name || !type)
    return nullptr;
  Key nameKey = KeyOf(name);
  Key typeKey = KeyOf(type);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (Module* module : SearchOrder(registry, handle))
    for (std::size_t i = 0; i < module->count; ++i) {
      const ResourceItem& item = module->items[i];
      if (TypeMatches(item, typeKey) && NameMatches(item, nameKey))
        return &item;
    }
  return nullptr;
}

std::optional<std::u16string_view> ResourceModule::String(HINSTANCE handle, UINT id) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (Module* module : SearchOrder(registry, handle)) {
    auto it = module->strings.find(id);
    // The view outlives the lock, which works because a module's strings do not change after its
    // Registrar has parsed them.
    if (it != module->strings.end())
      return std::u16string_view(it->second);
  }
  return std::nullopt;
}
