/*
 * Ties the grid to the room in both directions. CreateTableFrame takes the room's sink,
 * ConfigTableFrame takes the table and chair counts with the server's rule and type, and clicks on
 * the tables go back through ITableViewFrameSink. The state calls for one table mirror those of
 * ITableView with the table number in front, and GetTableViewItem gives the table itself.
 */
#pragma once
// The room's grid of tables as the room and its parts use it, and the room's
// side that hears the grid's clicks.

#include "lobby/room/ITableView.h"

constexpr GUID IID_ITableViewFrame = {0x7D20A4B9, 0x1E6C, 0x4F83, {0xA5, 0x0D, 0x33, 0x9E, 0x4B, 0x71, 0xC2, 0x08}};
constexpr GUID IID_ITableViewFrameSink = {
    0xB4E59A12, 0x60D7, 0x4C3F, {0x8E, 0x46, 0x15, 0xAB, 0x7C, 0x02, 0xD9, 0x6E}};

class CWnd;

class ITableViewFrame : public IUnknownEx {
public:
  // The sink comes as a bare IUnknownEx; its click methods are reached by asking it for
  // IID_ITableViewFrameSink.
  virtual bool CreateTableFrame(CWnd* parent, UINT id, IUnknownEx* sink) = 0;
  virtual bool ConfigTableFrame(WORD tableCount, WORD chairCount, DWORD serverRule, WORD serverType, WORD serverId,
                                LPCWSTR folder) = 0;
  virtual WORD GetTableCount() = 0;
  virtual WORD GetChairCount(WORD table) = 0;
  virtual IClientUserItem* GetClientUserItem(WORD table, WORD chair) = 0;
  virtual bool SetClientUserItem(WORD table, WORD chair, IClientUserItem* user) = 0;
  virtual BYTE GetTableMode(WORD table) = 0;
  virtual BYTE GetTableCode(WORD table) = 0;
  virtual WORD GetPeopleCount(WORD table) = 0;
  virtual BYTE GetGameState(WORD table) = 0;
  virtual BYTE GetTableMark(WORD table) = 0;
  virtual BYTE GetLockState(WORD table) = 0;
  virtual WCHAR* GetTableInfo(WORD table) = 0;
  virtual void SetTableFlag(WORD table, BYTE flag) = 0;
  virtual void SetTableStatus(WORD table, const tagTableStatus* status) = 0;
  virtual tagTableStatus* GetTableStatus(WORD table) = 0;
  virtual bool EnsureVisibleTable(WORD table) = 0;
  virtual bool FlashTable(WORD table) = 0;
  virtual bool FlashChair(WORD table, WORD chair) = 0;
  virtual bool UpdateTableView(WORD table) = 0;
  virtual ITableView* GetTableViewItem(WORD table) = 0;
  // ITableView's rule holds for the chosen table: with users on chairs 0 and 2 of four, the count
  // is 2 and *firstChair is 1; a full table gives 0 and 0xFFFF.
  virtual WORD GetNullChairCount(WORD table, WORD* firstChair) = 0;

protected:
  ~ITableViewFrame() = default;
};

class ITableViewFrameSink : public IUnknownEx {
public:
  virtual void OnDoubleHitTable(WORD table) = 0;
  virtual void OnLButtonHitTable(WORD table, WORD chair) = 0;
  virtual WORD OnRButtonHitTable(WORD table, WORD chair) = 0;
  virtual void OnTableEvent(BYTE event) = 0;

protected:
  ~ITableViewFrameSink() = default;
};
