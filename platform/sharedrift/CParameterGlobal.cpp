/*
 * Moves the lobby's settings between the object's fields and the settings file. Most fields are
 * driven by tables that pair an entry name with a member, a range and a default, and the same rows
 * serve defaults, loading and saving. The logon finish data and the skin values are handled by
 * hand beside them. Settings of single game kinds and servers are read lazily into their own maps
 * and are not written back here.
 */
#include "platform/sharedrift/CParameterGlobal.h"

#include <charconv>
#include <optional>

#include "platform/sharedrift/ParameterNumber.h"
#include "platform/win32/ProfileFile.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"

// Constant-initialized, so it is already null when an object with static storage in another file
// is constructed and registers itself.
CParameterGlobal* CParameterGlobal::m_pParameterGlobal = nullptr;

namespace {

constexpr std::u16string_view SECTION = u"ParameterGlobal";

// One row per setting; low and high are both allowed values. A plain field added to the class
// without a row is neither defaulted, loaded nor saved.
template <typename T>
struct Field {
  std::u16string_view name;
  T CParameterGlobal::*member;
  T low;
  T high;
  T byDefault;
};

// The range decides what a file may set: cbAutoJoinMode accepts 3 and 4, so an entry of 1 gives
// the default 3.
constexpr Field<BYTE> BYTE_FIELDS[] = {
    {u"bWriteLogonProfile", &CParameterGlobal::m_bWriteLogonProfile, 0, 1, 0},
    {u"bRememberPassword", &CParameterGlobal::m_bRememberPassword, 0, 1, 0},
    {u"cbInviteMode", &CParameterGlobal::m_cbInviteMode, 0, 2, 0},
    {u"cbMessageMode", &CParameterGlobal::m_cbMessageMode, 0, 2, 1},
    {u"cbAutoJoinMode", &CParameterGlobal::m_cbAutoJoinMode, 3, 4, 3},
    {u"cbUserListDoubleClick", &CParameterGlobal::m_cbUserListDoubleClick, 0, 2, 1},
    {u"bShowUserInOut", &CParameterGlobal::m_bShowUserInOut, 0, 1, 0},
    {u"bNotifyFriendCome", &CParameterGlobal::m_bNotifyFriendCome, 0, 1, 1},
    {u"bSalienceTable", &CParameterGlobal::m_bSalienceTable, 0, 1, 1},
    {u"bAutoHideGameList", &CParameterGlobal::m_bAutoHideGameList, 0, 1, 0},
    {u"bAllowSound", &CParameterGlobal::m_bAllowSound, 0, 1, 1},
    {u"bAllowBackMusic", &CParameterGlobal::m_bAllowBackMusic, 0, 1, 1},
    {u"bAutoJoinDirect", &CParameterGlobal::m_bAutoJoinDirect, 0, 1, 1},
    {u"bWhisperPopup", &CParameterGlobal::m_bWhisperPopup, 0, 1, 1},
    {u"bAutoSaveWhisper", &CParameterGlobal::m_bAutoSaveWhisper, 0, 1, 1},
    {u"bSendWhisperByEnter", &CParameterGlobal::m_bSendWhisperByEnter, 0, 1, 1},
    {u"bShowLoadLabel", &CParameterGlobal::m_bShowLoadLabel, 0, 1, 0},
    {u"bRefuseDetested", &CParameterGlobal::m_bRefuseDetested, 0, 1, 0},
    {u"bRoomRuleOption", &CParameterGlobal::m_bRoomRuleOption, 0, 1, 0},
};

// The default 0x0270 is virtual key 0x70 with modifier byte 0x02; the whisper key differs only in
// its virtual key, 0x71.
constexpr Field<WORD> WORD_FIELDS[] = {
    {u"wBossHotKey", &CParameterGlobal::m_wBossHotKey, 0, 0xFFFF, 0x0270},
    {u"wWhisperHotKey", &CParameterGlobal::m_wWhisperHotKey, 0, 0xFFFF, 0x0271},
};

// The upper limit keeps a colour's top byte 0; an entry above 0xFFFFFF gives the default black.
constexpr Field<COLORREF> COLOR_FIELDS[] = {
    {u"crChatColor", &CParameterGlobal::m_crChatColor, 0, 0xFFFFFF, RGB(0, 0, 0)},
    {u"crWhisperColor", &CParameterGlobal::m_crWhisperColor, 0, 0xFFFFFF, RGB(0, 0, 0)},
};

// A member pointer cannot name an array element, so these entries stand outside the tables; name i
// belongs to m_wLogonFinishData[i].
constexpr std::u16string_view LOGON_FINISH_NAMES[] = {u"wLogonFinishData0", u"wLogonFinishData1"};

template <typename T>
std::optional<T> NumberOf(const ProfileFile& file, std::u16string_view name, T low, T high) {
  return ParameterNumber<T>(file, SECTION, name, low, high);
}

// to_chars ignores the locale and writes a double in the shortest form that reads back to the same
// value. That takes at most 24 characters, so 32 are enough; no terminator is added, hence the
// length from result.ptr.
template <typename T>
void SetNumber(ProfileFile& file, std::u16string_view name, T value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  file.SetValue(SECTION, name, Utf16FromUtf8(std::string_view(text, static_cast<std::size_t>(result.ptr - text))));
}

}  // namespace

CParameterGlobal::CParameterGlobal() {
  // The numeric members have no initializers of their own and would be indeterminate without this
  // call.
  DefaultParameter();
  if (m_pParameterGlobal == nullptr) m_pParameterGlobal = this;
}

CParameterGlobal::~CParameterGlobal() {
  if (m_pParameterGlobal == this) m_pParameterGlobal = nullptr;
}

std::string CParameterGlobal::GetParameterFilePath() { return GetSettingsFolder() + "/parameter.ini"; }

void CParameterGlobal::DefaultParameter() {
  for (const auto& field : BYTE_FIELDS) this->*field.member = field.byDefault;
  for (const auto& field : WORD_FIELDS) this->*field.member = field.byDefault;
  for (const auto& field : COLOR_FIELDS) this->*field.member = field.byDefault;
  m_wLogonFinishData[0] = m_wLogonFinishData[1] = 0;
  m_SkinRenderInfo = tagSkinRenderInfo{};
}

// The defaults come first so that a failed load still leaves usable values. Kinds' and servers'
// settings that are already held are not read again, and pointers to them stay valid.
bool CParameterGlobal::LoadParameter() {
  DefaultParameter();
  ProfileFile file;
  if (!file.Load(GetParameterFilePath())) return false;
  for (const auto& field : BYTE_FIELDS) {
    // A bad entry costs only its own field: cbMessageMode 7 lies outside 0 to 2 and becomes 1,
    // while the other fields keep what the file says.
    this->*field.member = NumberOf<BYTE>(file, field.name, field.low, field.high).value_or(field.byDefault);
  }
  for (const auto& field : WORD_FIELDS) {
    this->*field.member = NumberOf<WORD>(file, field.name, field.low, field.high).value_or(field.byDefault);
  }
  for (const auto& field : COLOR_FIELDS) {
    this->*field.member = NumberOf<COLORREF>(file, field.name, field.low, field.high).value_or(field.byDefault);
  }
  for (int i = 0; i < 2; ++i) {
    m_wLogonFinishData[i] = NumberOf<WORD>(file, LOGON_FINISH_NAMES[i], 0, 0xFFFF).value_or(0);
  }
  m_SkinRenderInfo.wHue = NumberOf<WORD>(file, u"wSkinHue", 0, 360).value_or(0);
  m_SkinRenderInfo.dSaturation = NumberOf<double>(file, u"dSkinSaturation", -1.0, 1.0).value_or(0.0);
  m_SkinRenderInfo.dBrightness = NumberOf<double>(file, u"dSkinBrightness", -1.0, 1.0).value_or(0.0);
  return true;
}

// The map slot is made empty at the first ask and filled at once. If the file cannot be read, the
// object keeps its initial values and is still held, so later asks do not retry. The pointer
// belongs to this object and must not outlive it.
CParameterGame* CParameterGlobal::GetParameterGame(WORD kindID) {
  std::unique_ptr<CParameterGame>& held = m_ParameterGames[kindID];
  if (held == nullptr) {
    held = std::make_unique<CParameterGame>();
    ProfileFile file;
    if (file.Load(GetParameterFilePath())) held->LoadParameter(file, kindID);
  }
  return held.get();
}

// Works as GetParameterGame does, with a map of its own, so kind 5 and server 5 do not collide.
CParameterServer* CParameterGlobal::GetParameterServer(WORD serverID) {
  std::unique_ptr<CParameterServer>& held = m_ParameterServers[serverID];
  if (held == nullptr) {
    held = std::make_unique<CParameterServer>();
    ProfileFile file;
    if (file.Load(GetParameterFilePath())) held->LoadParameter(file, serverID);
  }
  return held.get();
}

// Loads the file first and changes only its own entries, so that the sections of kinds and servers
// are carried over into the saved file. Values are written without a range check: an
// m_cbInviteMode of 3 is saved as 3 and comes back as the default 0 at the next load.
bool CParameterGlobal::SaveParameter() const {
  ProfileFile file;
  const std::string path = GetParameterFilePath();
  // NOTE: a file that exists but cannot be read is not overwritten.
  if (!file.Load(path)) return false;
  for (const auto& field : BYTE_FIELDS) SetNumber<unsigned>(file, field.name, this->*field.member);
  for (const auto& field : WORD_FIELDS) SetNumber<unsigned>(file, field.name, this->*field.member);
  for (const auto& field : COLOR_FIELDS) SetNumber<unsigned>(file, field.name, this->*field.member);
  for (int i = 0; i < 2; ++i) SetNumber<unsigned>(file, LOGON_FINISH_NAMES[i], m_wLogonFinishData[i]);
  SetNumber<unsigned>(file, u"wSkinHue", m_SkinRenderInfo.wHue);
  SetNumber<double>(file, u"dSkinSaturation", m_SkinRenderInfo.dSaturation);
  SetNumber<double>(file, u"dSkinBrightness", m_SkinRenderInfo.dBrightness);
  return file.Save(path);
}
