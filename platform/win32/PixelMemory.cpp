/*
 * Chooses by size between the heap and a private anonymous mapping; freeing repeats the same size
 * test, so it needs the exact byte count that was allocated.
 */
#include "platform/win32/PixelMemory.h"

#include <sys/mman.h>

#include <new>

void* AllocatePixelBytes(std::size_t bytes) {
  if (bytes < PixelMemory<BYTE>::kMappedBytes) return ::operator new(bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return block;
}

void FreePixelBytes(void* block, std::size_t bytes) {
  if (bytes < PixelMemory<BYTE>::kMappedBytes) {
    ::operator delete(block);
    return;
  }
  munmap(block, bytes);
}
