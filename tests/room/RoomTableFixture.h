#pragma once
// Shared pieces of the room table tests: a temporary work directory holding
// the generated table layouts, a user item of our own, and a top-level
// window with a configured table grid whose clicks are recorded.

#include <memory>
#include <string>
#include <vector>

#include "lobby/room/CTableViewFrame.h"
#include "platform/facelore/CFaceItemControl.h"
#include "platform/rosterly/CClientUserItem.h"

class TableFolders {
public:
  TableFolders();
  ~TableFolders();
  TableFolders(const TableFolders&) = delete;
  TableFolders& operator=(const TableFolders&) = delete;

  const std::string& Work() const { return m_work; }
  // A copy of the generated kind folder under another name.
  std::string CopyKind(const std::string& name) const;
  static void WriteFile(const std::string& path, const std::string& text);

private:
  std::string m_root;
  std::string m_work;
};

class CFakeUser : public CClientUserItem {
public:
  CFakeUser(DWORD id, std::u16string name, WORD table = INVALID_TABLE, WORD chair = INVALID_CHAIR,
            BYTE status = US_FREE)
      : userID(id), nickName(std::move(name)), tableID(table), chairID(chair), userStatus(status) {}

  DWORD GetUserID() const override { return userID; }
  LPCTSTR GetNickName() const override { return nickName.c_str(); }
  WORD GetFaceID() const override { return faceID; }
  BYTE GetMasterOrder() const override { return masterOrder; }
  BYTE GetMemberOrder() const override { return memberOrder; }
  LPCTSTR GetGroupName() const override { return groupName.c_str(); }
  BYTE GetUserStatus() const override { return userStatus; }
  WORD GetTableID() const override { return tableID; }
  WORD GetChairID() const override { return chairID; }

  DWORD userID;
  std::u16string nickName;
  WORD tableID;
  WORD chairID;
  BYTE userStatus;
  WORD faceID = 0;
  BYTE masterOrder = 0;
  BYTE memberOrder = 0;
  std::u16string groupName;
};

struct HitRecord {
  bool left;
  WORD table;
  WORD chair;
  bool operator==(const HitRecord&) const = default;
};

class CRecordingSink : public ITableViewFrameSink {
public:
  void Release() override {}
  void* QueryInterface(REFGUID guid, DWORD version) override;
  void OnDoubleHitTable(WORD table) override { doubleHits.push_back(table); }
  void OnLButtonHitTable(WORD table, WORD chair) override { hits.push_back({true, table, chair}); }
  WORD OnRButtonHitTable(WORD table, WORD chair) override {
    hits.push_back({false, table, chair});
    return 0;
  }
  void OnTableEvent(BYTE) override {}

  std::vector<HitRecord> hits;
  std::vector<WORD> doubleHits;
};

// A popup window of the given client size with the grid filling it.
class GridWindow {
public:
  GridWindow(int width, int height, WORD tables, DWORD serverRule = 0, const char16_t* folder = u"Stonewick");
  ~GridWindow();
  GridWindow(const GridWindow&) = delete;
  GridWindow& operator=(const GridWindow&) = delete;

  bool configured = false;
  CFaceItemControl faces;
  CWnd window;
  CTableViewFrame grid;
  CRecordingSink sink;
};

tagTableStatus MakeStatus(BYTE mode, BYTE state, BYTE lock = 0);
