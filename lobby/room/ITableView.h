#pragma once
// One table of a room: its status record and the users on its chairs.

#include "platform/win32/IUnknownEx.h"
#include "protocol/TableStatusRecord.h"

class IClientUserItem;

// Seats are given by the server; only table 0 is offered.
constexpr DWORD SERVER_RULE_ANONYMOUS = 0x80;

constexpr GUID IID_ITableView = {0x3C1E2F61, 0x8A4B, 0x4D0E, {0x9B, 0x21, 0x6F, 0x0A, 0x52, 0xC3, 0x7D, 0x14}};

class ITableView : public IUnknownEx {
public:
  virtual WORD GetChairCount() = 0;
  // Chairs without a user; *firstChair is the lowest of them, 0xFFFF when none.
  virtual WORD GetNullChairCount(WORD* firstChair) = 0;
  virtual void InitTableView(WORD tableId, WORD chairCount, IUnknownEx* frame) = 0;
  virtual IClientUserItem* GetClientUserItem(WORD chair) = 0;
  virtual bool SetClientUserItem(WORD chair, IClientUserItem* user) = 0;
  virtual void SetMouseDown(BYTE mouseDown) = 0;
  virtual void SetTableFlag(BYTE flag) = 0;
  virtual void SetHoverChair(WORD chair) = 0;
  virtual void SetTableStatus(const tagTableStatus* status) = 0;
  virtual tagTableStatus* GetTableStatus() = 0;
  virtual BYTE GetTableMode() = 0;
  virtual BYTE GetTableCode() = 0;
  virtual WORD GetPeopleCount() = 0;
  virtual BYTE GetGameState() = 0;
  virtual BYTE GetTableMark() = 0;
  virtual BYTE GetLockState() = 0;
  virtual WCHAR* GetTableInfo() = 0;
  virtual ~ITableView() = default;
};
