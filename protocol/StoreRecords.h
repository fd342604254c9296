#pragma once
// The store's requests and replies on the logon server (main 14).

#include <cstddef>

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_PROPERTY = 14;

constexpr WORD SUB_GP_PROPERTY_LIST = 100;      // request without data; reply: BYTE n, n tagPropertyInfo
constexpr WORD SUB_GP_PROPERTY_PACKAGE = 101;   // request: DWORD user id; reply: tagPropertyUserDataItem list
constexpr WORD SUB_GP_PROPERTY_BUY = 102;
constexpr WORD SUB_GP_PROPERTY_USE = 103;
constexpr WORD SUB_GP_PROPERTY_BOUGHT = 105;
constexpr WORD SUB_GP_PROPERTY_USED = 106;
constexpr WORD SUB_GP_PROPERTY_FAILURE = 108;

// Props the store and the trumpet know by id.
constexpr WORD PROPERTY_ID_SMALL_TRUMPET = 18;
constexpr WORD PROPERTY_ID_BIG_TRUMPET = 19;

constexpr BYTE PROPERTY_FLAG_OFFERED = 0x01;
constexpr BYTE PROPERTY_PRICE_INGOT = 0;
constexpr BYTE PROPERTY_PRICE_SILVER = 1;

#pragma pack(push, 1)
// One prop of the server's list: what the server decides of it.
struct tagPropertyInfo {
  WORD wPropertyID;
  BYTE cbPriceKind;        // 0 ingots, 1 silver
  BYTE cbPropertyFlags;    // bit 0: on offer
  DWORD dwPropertyPrice;   // unit price
  BYTE cbReserved[3];
};
static_assert(sizeof(tagPropertyInfo) == 11);
static_assert(offsetof(tagPropertyInfo, dwPropertyPrice) == 4);

struct tagPropertyUserDataItem {
  WORD wPropertyID;
  WORD wPropertyCount;
};
static_assert(sizeof(tagPropertyUserDataItem) == 4);

struct tagPropertyBuyRequest {
  WORD wPropertyID;
  WORD wPropertyCount;
  DWORD dwUserID;
  DWORD dwReserved;
  BYTE cbReserved;
};
static_assert(sizeof(tagPropertyBuyRequest) == 13);

struct tagPropertyUseRequest {
  WORD wPropertyID;
  WORD wPropertyCount;
  DWORD dwUserID;
  DWORD dwReserved;
};
static_assert(sizeof(tagPropertyUseRequest) == 12);

struct tagPurchaseResult {
  WORD wPropertyID;
  WORD wPropertyCount;
  DWORD dwPropertyPrice;
  BYTE cbPriceKind;
};
static_assert(sizeof(tagPurchaseResult) == 9);

struct tagUseResult {
  WORD wPropertyID;
  WORD wPropertyCount;
  LONGLONG lSilverAdded;
  DWORD dwValue;
  BYTE cbMemberOrder;
  WORD wMemberDays;
};
static_assert(sizeof(tagUseResult) == 19);
#pragma pack(pop)
