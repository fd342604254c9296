#pragma once
// One table layout of a game kind: the switches, places and colours of
// "Config1V1.ini" or "Config2V2.ini" in the kind's folder of the work
// directory, and the table pictures composed on the ground.

#include <cstddef>

#include "image/CBitImage.h"
#include "image/CPngImage.h"
#include "lobby/room/ITableView.h"
#include "platform/mfc/CPoint.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CSize.h"
#include "platform/mfc/CString.h"

class CSkinRenderManager;

constexpr UINT IDB_TABLE_GROUND = 260;
constexpr std::size_t TABLE_FOLDER_PATH = 260;

class CTableResource {
public:
  CTableResource();
  virtual ~CTableResource();
  CTableResource(const CTableResource&) = delete;
  CTableResource& operator=(const CTableResource&) = delete;

  // The kind's folder from its module name: the part before the first ".".
  // False for a name that is empty there or could leave the work directory
  // (a path separator, "..", a drive colon).
  static bool GetKindFolder(LPCWSTR moduleName, WCHAR* folder, std::size_t count);

  // Reads the layout of a two- or four-chair table from the kind's folder
  // and loads its pictures. False for a bad folder or a missing picture.
  bool LoadTableResource(LPCWSTR folder, WORD chairCount);
  // Loads or reloads the pictures of the folder already set.
  bool LoadTableImages(CSkinRenderManager* renderManager);
  void DestroyResource();

  // Unsigned decimal numbers of a value; anything else separates them.
  static int ReadLayoutNumber(LPCWSTR text, int* numbers, int count);
  static bool ReadLayoutPoint(LPCWSTR file, LPCWSTR key, POINT& point);
  static bool ReadLayoutRect(LPCWSTR file, LPCWSTR key, RECT& rect);
  static bool ReadLayoutColor(LPCWSTR file, LPCWSTR key, COLORREF& color);

  CSize m_SizeChair;
  CSize m_SizeTable;
  CSize m_SizeEnter;

  bool m_bShowUser = true;
  bool m_bShowEnter = false;
  bool m_bShowChair = true;
  bool m_bShowTable = true;
  bool m_bShowFocus = true;
  bool m_bCustomUser = false;
  bool m_bShowTableID = true;
  bool m_bRenderImage = true;

  WORD m_wTableItemCount = 0;
  WORD m_wChairItemCount = 0;
  WORD m_wUserGenreCount = 0;
  WORD m_wTableGenreCount = 0;
  WORD m_wChairGenreCount = 0;

  CPoint m_ptMode;
  CPoint m_ptLock;
  CPoint m_ptEnter;
  CPoint m_ptTableID;
  CPoint m_ptUserCount;
  CPoint m_ptReady[TABLE_CHAIR_COUNT];
  CRect m_rcName[TABLE_CHAIR_COUNT];
  CRect m_rcChair[TABLE_CHAIR_COUNT];

  COLORREF m_crName = 0;
  COLORREF m_crMember = 0;
  COLORREF m_crMaster = 0;
  DWORD m_dwDrawStyle[TABLE_CHAIR_COUNT] = {};

  WCHAR m_szFolderPath[TABLE_FOLDER_PATH] = {};

  CPngImage m_ImageEnter;
  CBitImage m_ImageChair;
  CBitImage m_ImageTable;
  CBitImage m_ImageGround;
  CPngImage m_ImageCustomUser;

  CPngImage m_ImageReady;
  CPngImage m_ImageLocker;
  CPngImage m_ImageNumberNB;
  CPngImage m_ImageNumberBK;

private:
  void ResetLayout();
  // The folder's file as a path.
  CString FolderFile(LPCWSTR name) const;
  // Draws a picture of the folder over the ground into a bitmap of its size.
  bool ComposeOnGround(LPCWSTR name, CBitImage& target);
};
