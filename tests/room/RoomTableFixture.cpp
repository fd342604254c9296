/*
 * Prepares what the table tests run against: a temporary work folder holding its own copy of the
 * Stonewick data, and a popup window whose grid reports clicks to a recording sink. TableFolders
 * points the WorkDirectory setting at that folder. GridWindow creates the window, then the grid
 * inside it, configures the layout and drains the message queue before a test looks at it.
 */
#include "RoomTableFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinProfile.h"
#include "platform/win32/Utf.h"

namespace fs = std::filesystem;

TableFolders::TableFolders() {
  std::string pattern = (fs::temp_directory_path() / "room-tables-XXXXXX").string();
  // mkdtemp replaces the six X's in the buffer it is given, so the pattern has to be a writable
  // string.
  m_root = mkdtemp(pattern.data());
  m_work = m_root + "/Work";
  fs::create_directories(m_root + "/config");
  setenv("KESTRIMO_CONFIG_DIR", (m_root + "/config").c_str(), 1);
  WriteProfileString(u"Quilstone", u"WorkDirectory", Utf16FromUtf8(m_work).c_str());
  fs::create_directories(m_work);
  fs::copy(fs::path(KESTRIMO_SOURCE_DIR) / "data" / "Stonewick", fs::path(m_work) / "Stonewick",
           fs::copy_options::recursive);
}

TableFolders::~TableFolders() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(m_root, ignored);
}

std::string TableFolders::CopyKind(const std::string& name) const {
  const fs::path target = fs::path(m_work) / name;
  // Without this, files from an earlier copy would make fs::copy fail, as no overwrite option is
  // given.
  fs::remove_all(target);
  fs::copy(fs::path(m_work) / "Stonewick", target, fs::copy_options::recursive);
  return target.string();
}

void TableFolders::WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

void* CRecordingSink::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_ITableViewFrameSink)
    return static_cast<ITableViewFrameSink*>(this);
  if (guid == IID_IUnknownEx)
    return static_cast<IUnknownEx*>(this);
  return nullptr;
}

GridWindow::GridWindow(int width, int height, WORD tables, DWORD serverRule, const char16_t* folder) {
  window.CreateEx(0, nullptr, u"Room", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
  grid.CreateTableFrame(&window, 101, &sink);
  grid.SetFaceItemControl(&faces);
  grid.MoveWindow(0, 0, width, height);
  configured = grid.ConfigTableFrame(tables, 2, serverRule, 0, 1, folder);
  PumpPendingMessages();
}

GridWindow::~GridWindow() {
  // The child grid goes before the window that is its parent.
  grid.DestroyWindow();
  window.DestroyWindow();
  PumpPendingMessages();
}

tagTableStatus MakeStatus(BYTE mode, BYTE state, BYTE lock) {
  tagTableStatus status;
  CTableView::ResetTableStatus(status);
  status.cbTableMode = mode;
  status.cbGameState = state;
  status.cbLockState = lock;
  return status;
}
