#pragma once
// Allocator for the pixels of pictures. Blocks of kMappedBytes or more are
// mapped from the system each on its own and unmapped when freed, so that a
// closed window's pictures give their memory back at once instead of leaving
// holes in the heap that the next window's pictures only partly fill.

#include <cstddef>
#include <vector>

#include "platform/win32/WinTypes.h"

void* AllocatePixelBytes(std::size_t bytes);
void FreePixelBytes(void* block, std::size_t bytes);

template <class T>
struct PixelMemory {
  using value_type = T;
  static constexpr std::size_t kMappedBytes = 64 * 1024;

  PixelMemory() = default;
  template <class U>
  PixelMemory(const PixelMemory<U>&) {}

  T* allocate(std::size_t count) { return static_cast<T*>(AllocatePixelBytes(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) { FreePixelBytes(block, count * sizeof(T)); }

  template <class U>
  bool operator==(const PixelMemory<U>&) const {
    return true;
  }
};

using PixelBuffer = std::vector<DWORD, PixelMemory<DWORD>>;
