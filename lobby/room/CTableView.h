#pragma once
// The state of one table of a room, and its painting into a table-sized
// picture from a table layout.

#include "lobby/room/ITableView.h"
#include "platform/mfc/CRect.h"

class CDC;
class IFaceItemControl;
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

  // Paints the whole table at (0, 0); faces and face frames come from the
  // face control and are left out without one.
  void DrawTableView(CDC* dc, DWORD serverRule, CTableResource* layout, IFaceItemControl* faces);
  // One name in the chair's name box.
  void DrawUserName(CDC* dc, WORD chair, LPCWSTR text, CTableResource* layout);

  // The fresh status of a table nobody has used yet.
  static void ResetTableStatus(tagTableStatus& status);

private:
  void Redraw();
  // A seated user's custom face when he has one and a member order of 2 or
  // more, else his system face, centred in the chair.
  static void DrawUserFace(CDC* dc, IFaceItemControl* faces, const CRect& chairRect, IClientUserItem* user);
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
