#pragma once
// What the store hands the catalogue and what an item tells of its picture.

#include "platform/win32/WinHandles.h"
#include "platform/win32/WinTypes.h"

#pragma pack(push, 1)
// One prop of the server's list: what the server decides of it.
struct tagPropertyInfo {
  WORD wPropertyID;
  BYTE cbPriceKind;        // 0 ingots, 1 silver
  BYTE cbPropertyFlags;    // bit 0: on offer
  DWORD dwPropertyPrice;   // unit price
  BYTE cbReserved[3];
};
#pragma pack(pop)
static_assert(sizeof(tagPropertyInfo) == 11);

constexpr BYTE PROPERTY_FLAG_OFFERED = 0x01;
constexpr BYTE PROPERTY_PRICE_INGOT = 0;
constexpr BYTE PROPERTY_PRICE_SILVER = 1;

// The pictures of an item in a resource module: a strip of four button
// cells (normal, hover, pressed, disabled) and a small picture.
struct tagPropertyImage {
  HINSTANCE hResInstance;
  LPCTSTR pszButtonImage;
  LPCTSTR pszSmallImage;
};

// The size of a button cell and of the small picture.
constexpr int PROPERTY_BUTTON_SIZE = 120;
constexpr int PROPERTY_SMALL_SIZE = 40;
// The empty button's picture in the catalogue's module.
inline constexpr const char16_t* PROPERTY_DEFAULT_IMAGE = u"PROPERTY_DEFAULT";
