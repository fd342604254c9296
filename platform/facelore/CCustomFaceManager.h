#pragma once
// The store of custom faces: the faces of users met in this run, kept in
// memory and in the work directory ("CustomFace/<user id>.DAT"), each for
// one custom face id. A face that is not stored is fetched by the window
// set with SetDownloadWindow, which queues the user id for download
// (WM_DOWNLOAD_CUSTOM_FACE) and stores what arrives with SaveUserCustomFace.
//
// The first manager built is the process-wide one until it goes.

#include <array>
#include <map>
#include <string>

#include "platform/facelore/CustomFacePicture.h"
#include "platform/sharedrift/CustomFaceInfo.h"
#include "platform/win32/WinHandles.h"

// wParam: DWORD* user id; lParam: non-zero.
constexpr UINT WM_DOWNLOAD_CUSTOM_FACE = 0x4FA;

class CCustomFaceManager {
public:
  // A store file: DWORD custom face id, then the face record (its size, 9220,
  // and the pixels).
  static constexpr DWORD STORE_FILE_SIZE = 4 + sizeof(tagCustomFaceInfo);

  CCustomFaceManager();
  ~CCustomFaceManager();
  CCustomFaceManager(const CCustomFaceManager&) = delete;
  CCustomFaceManager& operator=(const CCustomFaceManager&) = delete;

  static CCustomFaceManager* GetInstance() { return m_pCustomFaceManager; }

  // Null stops the downloads.
  void SetDownloadWindow(HWND hWndDownload);
  // Fills face (size 9220 and the pixels) when the store holds the user's
  // face of that custom face id; otherwise false and face is left alone.
  bool LoadUserCustomFace(DWORD userID, DWORD customID, tagCustomFaceInfo& face);
  // Asks the download window to fetch the user's face; false without one.
  bool DownloadUserCustomFace(DWORD userID, DWORD customID);
  // Keeps 48 x 48 pixels as the user's face of that custom face id, in
  // memory and on disk; false for a null picture or id 0 (the memory copy
  // is kept even when the file cannot be written).
  bool SaveUserCustomFace(DWORD userID, DWORD customID, const DWORD* pixels);

  // The store file of a user; empty without a work directory.
  static std::string StoreFilePath(DWORD userID);

private:
  struct StoredFace {
    DWORD customID = 0;
    std::array<DWORD, CUSTOM_PICTURE_PIXELS> pixels{};
  };

  bool ReadStoreFile(DWORD userID, DWORD customID, StoredFace& face) const;

  HWND m_hWndDownload = nullptr;
  std::map<DWORD, StoredFace> m_StoredFaces;

  static CCustomFaceManager* m_pCustomFaceManager;
};
