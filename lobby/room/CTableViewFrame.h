#pragma once
// The room's grid of tables: lays the tables out in rows, paints and
// scrolls them, tracks the mouse over tables and chairs and reports clicks
// to the room.

#include "containers/CDArray.h"
#include "lobby/room/CGameListCtrl.h"
#include "lobby/room/CTableResource.h"
#include "lobby/room/CTableView.h"
#include "lobby/room/ITableViewFrame.h"
#include "platform/frameloom/CSkinScrollBar.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/ControlProbe.h"

class CTableViewFrame : public CWnd, public ITableViewFrame {
public:
  CTableViewFrame();
  ~CTableViewFrame() override;

  // IUnknownEx: the grid lives inside the room, so Release does nothing.
  void Release() override {}
  void* QueryInterface(REFGUID guid, DWORD version) override;

  bool CreateTableFrame(CWnd* parent, UINT id, IUnknownEx* sink) override;
  bool ConfigTableFrame(WORD tableCount, WORD chairCount, DWORD serverRule, WORD serverType, WORD serverId,
                        LPCWSTR folder) override;
  WORD GetTableCount() override { return m_wTableCount; }
  WORD GetChairCount(WORD table) override;
  IClientUserItem* GetClientUserItem(WORD table, WORD chair) override;
  bool SetClientUserItem(WORD table, WORD chair, IClientUserItem* user) override;
  BYTE GetTableMode(WORD table) override;
  BYTE GetTableCode(WORD table) override;
  WORD GetPeopleCount(WORD table) override;
  BYTE GetGameState(WORD table) override;
  BYTE GetTableMark(WORD table) override;
  BYTE GetLockState(WORD table) override;
  WCHAR* GetTableInfo(WORD table) override;
  void SetTableFlag(WORD table, BYTE flag) override;
  void SetTableStatus(WORD table, const tagTableStatus* status) override;
  tagTableStatus* GetTableStatus(WORD table) override;
  bool EnsureVisibleTable(WORD table) override;
  bool FlashTable(WORD table) override;
  bool FlashChair(WORD table, WORD chair) override;
  bool UpdateTableView(WORD table) override;
  ITableView* GetTableViewItem(WORD table) override;
  WORD GetNullChairCount(WORD table, WORD* firstChair) override;

  // Points a chair out with a rectangle shrinking onto it; false for a table
  // at or above the table count.
  bool PointOutChair(WORD table, WORD chair) { return FlashChair(table, chair); }

  // Hit tests in client coordinates: a table, or 0xFFFF.
  WORD SwitchTableItem(int x, int y) const;
  // A chair of the table under a client point, 4 for its enter button, or 0xFFFF.
  WORD SwitchChairItem(WORD table, int x, int y);
  // The table's cell in client coordinates.
  CRect GetTableRect(WORD table) const;

  void RectifyControl(int cx, int cy);
  // The room's table list, kept in step with the tables; may be null.
  void SetGameListCtrl(CGameListCtrl* list) { m_pGameListCtrl = list; }
  // The face control that draws the seated users' faces; may be null.
  void SetFaceItemControl(IFaceItemControl* faces) { m_pIFaceItemControl = faces; }

  int GetColumnCount() const { return m_nXTableCount; }
  int GetRowCount() const { return m_nYTableCount; }
  int GetScrollPosition() const { return m_nScrollPos; }
  CPoint GetGridOrigin() const { return CPoint(m_nXExcursion, m_nYExcursion); }
  WORD GetActiveTable() const { return m_wDownTableID; }
  WORD GetActiveChair() const { return m_wDownChairID; }
  CTableResource& GetTableResource(bool fourChairs) { return fourChairs ? m_TableResource2V2 : m_TableResource1V1; }

  BOOL PreTranslateMessage(MSG* msg) override;
  // Tells the test probe each chair's place and who sits there.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  void OnMouseLeave() override;

private:
  void DescribeChairs(ProbeRows& rows);
  CTableView* GetView(WORD table) const;
  // The table list's row of the table: its status and who sits there.
  void UpdateListRow(WORD table, CTableView& view);
  CTableResource* LayoutOf(WORD table);
  // Scrolls to a position, kept within 0 .. limit.
  void ScrollTo(int position, int limit);
  int MaxScrollPosition() const;
  // Press and release of one button.
  void ButtonDown(CPoint point);
  void ButtonUp(CPoint point, bool left);
  // A rectangle shrinking onto its target in 21 steps.
  void FlashRect(CRect rect, COLORREF color);

  bool m_bHovering = false;
  bool m_bLMouseDown = false;
  bool m_bRMouseDown = false;
  WORD m_wDownTableID = 0xFFFF;
  WORD m_wDownChairID = 0xFFFF;
  WORD m_wTableCount = 0;
  DWORD m_dwServerRule = 0;
  IFaceItemControl* m_pIFaceItemControl = nullptr;
  WORD m_wServerType = 0;
  int m_nXExcursion = 0;
  int m_nYExcursion = 0;
  int m_nXTableCount = 0;
  int m_nYTableCount = 0;
  int m_nVisibleLineCount = 0;
  int m_nScrollPos = 0;
  int m_nScrollPosMax = 0;
  CSkinScrollBar m_SkinScrollBar;
  CTableResource m_TableResource1V1;
  CTableResource m_TableResource2V2;
  CDArray<CTableView*> m_TableViewArray;
  ITableViewFrameSink* m_pITableViewFrameSink = nullptr;
  CGameListCtrl* m_pGameListCtrl = nullptr;
};
