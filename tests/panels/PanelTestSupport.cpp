/*
 * Builds room users, reads control texts and captures window pixels for the panel tests. A user
 * gets the same rating, grade and experience in its info and in its score block, so both sources
 * agree. A captured surface is then checked pixel by pixel against expected colours.
 */
#include "tests/panels/PanelTestSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/win32/SurfacePng.h"
#include "platform/win32/WinDialog.h"

std::unique_ptr<CClientUserItem> MakeRoomUser(DWORD id, const std::u16string& nick, LONG rating, BYTE grade,
                                              DWORD level, BYTE memberOrder) {
  auto user = std::make_unique<CClientUserItem>();
  tagUserInfo info{};
  info.dwUserID = id;
  // At most LEN_USER_NICKNAME - 1 characters are copied into the zeroed record, so a long nickname
  // still ends with a terminator.
  std::memcpy(reinterpret_cast<BYTE*>(&info) + offsetof(tagUserInfo, szNickName), nick.data(),
              sizeof(char16_t) * std::min<std::size_t>(nick.size(), LEN_USER_NICKNAME - 1));
  info.cbOrders[4] = memberOrder;
  info.wTableID = INVALID_TABLE;
  info.wChairID = INVALID_CHAIR;
  info.cbUserStatus = US_FREE;
  info.Score.lRatingScore = rating;
  info.Score.cbScoreByte = grade;
  info.Score.dwExperience = level;
  user->SetUserInfo(info, nullptr);
  tagUserScore score{};
  score.lRatingScore = rating;
  score.cbScoreByte = grade;
  score.dwExperience = level;
  user->SetUserScoreBlock(score);
  return user;
}

std::u16string ItemText(CWnd& dialog, UINT id) {
  WCHAR text[256] = {};
  ::GetDlgItemText(dialog.GetSafeHwnd(), int(id), text, 256);
  return text;
}

// Goes through a temporary PNG named after the process, which keeps parallel test programs apart.
// If writing fails, the default-constructed surface is returned.
Surface CaptureWindow(HWND window) {
  Surface surface;
  const std::string path = std::filesystem::temp_directory_path() / ("panel-" + std::to_string(getpid()) + ".png");
  if (WriteWindowPng(window, path)) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool alpha = false;
    ReadSurfacePng(bytes.data(), bytes.size(), 4096LL * 4096, &surface, &alpha);
  }
  std::filesystem::remove(path);
  return surface;
}

// The top byte is masked off on both sides, so alpha does not affect the match.
bool PixelIs(const Surface& surface, int x, int y, COLORREF colour) {
  return surface.Contains(x, y) && (surface.Row(y)[x] & 0x00FFFFFF) == (PixelFromColor(colour) & 0x00FFFFFF);
}
