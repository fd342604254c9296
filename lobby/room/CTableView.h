#pragma once
// The state of one table of a room, and its painting into a table-sized
// picture from a table layout.

#include "lobby/room/ITableView.h"
#include "platform/mfc/CRect.h"

class CDC;
class CTableResource;
class ITableViewFrame;

constexpr int TABLE_FACE_SIZE = 48;

class CTableView : public ITableView {
public:
  CTableView();
  ~CTableView() override;

  void Release() override { delete this; }
  void* QueryInterface(REFGUID guid, DWORD version) override;

  WORD GetChairCount() override { return m_wChairCount; }
  WORD GetNullChairCount(WORD* firstChair) override;
  void InitTableView(WORD tableId, WORD chairCount, IUnknownEx* frame) override;
  IClientUserItem* GetClientUserItem(WORD chair) override;
  bool SetClientUserItem(WORD chair, IClientUserItem* user) override;
  void SetMouseDown(BYTE mouseDown) override;
  void SetTableFlag(BYTE flag) override;
  void SetHoverChair(WORD chair) override;
  void SetTableStatus(const tagTableStatus* status) override;
  tagTableStatus* GetTableStatus() override { return &m_TableStatus; }
  BYTE GetTableMode() override { return m_TableStatus.cbTableMode; }
  BYTE GetTableCode() override { return m_TableStatus.cbTableCode; }
  WORD GetPeopleCount() override { return m_TableStatus.wPeopleCount; }
  BYTE GetGameState() override { return m_TableStatus.cbGameState; }
  BYTE GetTableMark() override { return m_TableStatus.cbTableMark; }
  BYTE GetLockState() override { return m_TableStatus.cbLockState; }
  WCHAR* GetTableInfo() override { return m_TableStatus.szTableInfo; }

  WORD GetTableID() const { return m_wTableID; }
  WORD GetHoverChair() const { return m_wHoverChair; }
  BYTE GetMouseDown() const { return m_cbMouseDown; }

  // Paints the whole table at (0, 0).
  void DrawTableView(CDC* dc, DWORD serverRule, CTableResource* layout);
  // One name in the chair's name box.
  void DrawUserName(CDC* dc, WORD chair, LPCWSTR text, CTableResource* layout);

  // The fresh status of a table nobody has used yet.
  static void ResetTableStatus(tagTableStatus& status);

private:
  void Redraw();
  void DrawFace(CDC* dc, const CRect& chairRect, WORD faceId);
  void DrawTableNumber(CDC* dc, CTableResource* layout);

  BYTE m_cbMouseDown = 0;
  WORD m_wHoverChair = 0xFFFF;
  tagTableStatus m_TableStatus{};
  BYTE m_cbTableFlag = 0;
  WORD m_wTableID = 0;
  WORD m_wChairCount = 0;
  IClientUserItem* m_pIClientUserItem[TABLE_CHAIR_COUNT] = {};
  ITableViewFrame* m_pITableViewFrame = nullptr;
};
