#pragma once
// The resources of one deliverable, registered when its binary is loaded by
// the table that kestrimo_embed_resources generates. An item's type is its
// folder (bitmap, icon, cursor, dialog, string, rcdata, or any other name,
// such as png, looked up as "PNG"), its name the file name without extension:
// digits are a numeric id. Files in string/ hold lines "id text" in UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/WinHandles.h"

struct ResourceItem {
  const char* folder;
  const char* stem;
  const unsigned char* data;
  std::size_t size;
};

class ResourceModule {
public:
  class Registrar {
  public:
    Registrar(const char* module, bool program, const ResourceItem* items, std::size_t count);
    ~Registrar();
    Registrar(const Registrar&) = delete;
    Registrar& operator=(const Registrar&) = delete;

    HINSTANCE Handle() const { return m_handle; }

  private:
    HINSTANCE m_handle;
  };

  static HINSTANCE Find(std::u16string_view name);
  static HINSTANCE Program();
  // type and name as FindResource takes them: an integer resource or a text.
  static const ResourceItem* Lookup(HINSTANCE module, LPCWSTR name, LPCWSTR type);
  static std::optional<std::u16string_view> String(HINSTANCE module, UINT id);
};
