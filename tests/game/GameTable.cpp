/*
 * Hosts a real game frame on a virtual clock and plays the room's part towards it. Server records
 * are packed as a four-byte head, main command then sub command with the low byte first, followed
 * by the payload, and enter through OnChannelData as received socket data. What the frame sends
 * back gathers in channel, while sounds and message boxes reach the table through two hooks that
 * are not tied to one table, so tables live one after another. MakeRule, MakeStart, MakeStone and
 * FiveEnd build the records that the tests feed in.
 */
#include "GameTable.h"

#include <stdlib.h>

#include <filesystem>

#include "game/CSoundPlayer.h"
#include "platform/tablecraft/MessageBoxResponder.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"

namespace {

// The test program's own settings folder, so that nothing reaches the
// user's profile.
class SettingsFolder : public ::testing::Environment {
public:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a literal.
    char pattern[] = "/tmp/kestrimo-game-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    setenv("KESTRIMO_CONFIG_DIR", pattern, 1);
  }
  void TearDown() override {
    unsetenv("KESTRIMO_CONFIG_DIR");
    std::filesystem::remove_all(m_folder);
  }

private:
  std::string m_folder;
};

// The initialiser registers the folder before main runs. GoogleTest owns the object and deletes
// it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const g_settingsFolder =
    ::testing::AddGlobalTestEnvironment(new SettingsFolder);

}  // namespace

GameTable::GameTable(const TableOptions& options) {
  SetVirtualClock(true);
  CSoundPlayer::SetListener([this](int id) { sounds.push_back(id); });
  SetMessageBoxResponder([this](LPCTSTR text, UINT, UINT) {
    boxes.emplace_back(text);
    return boxAnswer;
  });
  mainWindow.CreateEx(0, nullptr, u"main", 0, CRect(0, 0, 0, 0), nullptr, 0);
  // The frame gets its channel, users and window before InitInstance, which runs last.
  m_frame = std::make_unique<CRenjuGameFrame>(nullptr);
  m_frame->SetTableID(kTable);
  m_frame->SetRoomDefaultGameRule(options.matchRoom, &options.roomRule);
  m_frame->SetRoomGameMode(options.roomGameMode);
  m_frame->SetProcessChannel(&channel);
  m_frame->SetMainWindow(mainWindow.GetSafeHwnd());
  m_frame->SetGameLevelParser(options.levelParser);
  m_frame->SetFaceItemControl(options.faces);
  m_frame->SetMeChairID(options.meChair);
  m_frame->SetLookonMode(options.lookon);
  for (WORD chair = 0; chair < 2; ++chair) m_frame->SetTableUserItem(chair, &players[chair]);
  if (!options.lookon) m_frame->SetMeUserItem(&players[options.meChair]);
  // ASSERT cannot be used in a constructor, so a failure is recorded and the test goes on.
  EXPECT_TRUE(m_frame->InitInstance());
}

GameTable::~GameTable() {
  // The frame goes first because it was given pointers to the channel, the players and the main
  // window. The hooks capture this, so they stay until the last messages have run and must be
  // cleared before the members die.
  m_frame.reset();
  mainWindow.DestroyWindow();
  PumpPendingMessages();
  CSoundPlayer::SetListener(nullptr);
  SetMessageBoxResponder(nullptr);
}

CGameClientEngine& GameTable::Engine() const { return *static_cast<CGameClientEngine*>(m_frame->GetFrameEngine()); }

bool GameTable::Game(WORD sub, const void* data, std::size_t size) {
  // The length is passed on as a WORD, so head and payload together must stay within 65535 bytes.
  std::vector<BYTE> record{LOBYTE(MDM_GF_GAME), HIBYTE(MDM_GF_GAME), LOBYTE(sub), HIBYTE(sub)};
  const BYTE* bytes = static_cast<const BYTE*>(data);
  record.insert(record.end(), bytes, bytes + size);
  return m_frame->OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, record.data(), static_cast<WORD>(record.size()));
}

bool GameTable::FreeScene(const tagGameRuleInfo& rule, WORD table) {
  tagGameFreeScene scene{table, rule};
  // The status byte stands before the scene; PlayScene puts GS_PLAYING in the same place.
  std::vector<BYTE> payload{GAME_SCENE_FREE};
  const auto bytes = Bytes(&scene, sizeof(scene));
  payload.insert(payload.end(), bytes.begin(), bytes.end());
  std::vector<BYTE> record{LOBYTE(MDM_GF_FRAME), HIBYTE(MDM_GF_FRAME), LOBYTE(SUB_GF_GAME_SCENE),
                           HIBYTE(SUB_GF_GAME_SCENE)};
  record.insert(record.end(), payload.begin(), payload.end());
  return m_frame->OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, record.data(), static_cast<WORD>(record.size()));
}

bool GameTable::PlayScene(const std::vector<BYTE>& scene) {
  std::vector<BYTE> record{LOBYTE(MDM_GF_FRAME), HIBYTE(MDM_GF_FRAME), LOBYTE(SUB_GF_GAME_SCENE),
                           HIBYTE(SUB_GF_GAME_SCENE), GS_PLAYING};
  record.insert(record.end(), scene.begin(), scene.end());
  return m_frame->OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, record.data(), static_cast<WORD>(record.size()));
}

void GameTable::Advance(DWORD ms) {
  while (ms > 0) {
    // 2500 ms run as 1000, 1000 and 500, with the messages handled after each step, so that work
    // due in one second is done before the next begins.
    const DWORD step = ms < 1000 ? ms : 1000;
    AdvanceVirtualClock(step);
    PumpPendingMessages();
    ms -= step;
  }
}

std::vector<BYTE> GameTable::SentPayload(WORD sub) const {
  for (auto it = channel.sent.rbegin(); it != channel.sent.rend(); ++it) {
    // The outer commands are tested first, because InnerMain and InnerSub read four bytes without
    // checking the length.
    if (it->main == IPC_MAIN_SOCKET && it->sub == IPC_SUB_SOCKET_SEND && it->InnerMain() == MDM_GF_GAME &&
        it->InnerSub() == sub) {
      return it->Payload();
    }
  }
  return {};
}

LRESULT GameTable::Command(UINT message, WPARAM wParam, LPARAM lParam) {
  return View().SendEngineMessage(message, wParam, lParam);
}

std::vector<CString> GameTable::ChatTexts() const {
  std::vector<CString> texts;
  for (const auto& line : m_frame->GetChatLines()) texts.push_back(line.text);
  return texts;
}

tagGameRuleInfo MakeRule(BYTE mode, BYTE ruleType, BYTE timeMode, WORD baseMinutes) {
  // Fields not set here keep the engine's defaults. The period is fixed at 1 minute and 3 moves; a
  // test that needs another overwrites it.
  tagGameRuleInfo rule = GameRule::EngineDefault();
  rule.cbGameMode = mode;
  rule.cbRuleType = ruleType;
  rule.cbTimeMode = timeMode;
  rule.wBaseMinutes = baseMinutes;
  rule.wPeriodMinutes = 1;
  rule.wPeriodMoves = 3;
  return rule;
}

CMD_S_GameStart MakeStart(const tagGameRuleInfo& rule, WORD table) {
  CMD_S_GameStart start{};
  start.wTableID = table;
  start.wGameScore[0] = 2;
  start.wGameScore[1] = 1;
  start.GameRuleInfo = rule;
  return start;
}

bool GameTable::PlaceStones(const std::vector<std::pair<BYTE, BYTE>>& moves) {
  BYTE number = 1;
  for (const auto& [x, y] : moves) {
    // Move 2 gives 2 % 2 = 0, so chair 1 places White and chair 0 is next.
    const WORD placer = number % 2 == 1 ? 0 : 1;
    if (!Game(SUB_S_PLACE_STONE, MakeStone(placer, WORD(1 - placer), x, y, placer == 0 ? STONE_BLACK : STONE_WHITE, number)))
      return false;
    ++number;
  }
  return true;
}

CMD_S_PlaceStone MakeStone(WORD placer, WORD next, BYTE x, BYTE y, BYTE kind, BYTE number, DWORD clock0,
                           DWORD clock1) {
  CMD_S_PlaceStone stone{};
  stone.Head.wTableID = kTable;
  stone.Head.wPlaceUser = placer;
  stone.Head.wNextUser = next;
  stone.Head.dwUserClock[0] = clock0;
  stone.Head.dwUserClock[1] = clock1;
  // Both step counts are 3 whatever the move number.
  stone.Head.wUserSteps[0] = 3;
  stone.Head.wUserSteps[1] = 3;
  stone.cbX = x;
  stone.cbY = y;
  stone.cbKind = kind;
  stone.cbMoveNumber = number;
  return stone;
}

std::vector<BYTE> Bytes(const void* data, std::size_t size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(bytes, bytes + size);
}

void PlayToFive(GameTable& table) {
  // Black fills x 7 to 11 on y 7 and White x 7 to 10 on y 8, so the ninth stone makes the five.
  const BYTE moves[][2] = {{7, 7}, {7, 8}, {8, 7}, {8, 8}, {9, 7}, {9, 8}, {10, 7}, {10, 8}, {11, 7}};
  BYTE number = 1;
  for (const auto& move : moves) {
    const WORD placer = number % 2 == 1 ? 0 : 1;
    ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(placer, WORD(1 - placer), move[0], move[1],
                                                        placer == 0 ? STONE_BLACK : STONE_WHITE, number)));
    ++number;
  }
}

CMD_S_GameEnd FiveEnd() {
  // Chair 1's silver change and score stay 0.
  CMD_S_GameEnd end{};
  end.wTableID = kTable;
  end.wWinUser = 0;
  end.dwUserClock[0] = 500000;
  end.dwUserClock[1] = 520000;
  end.lSilverChange[0] = 80;
  end.cbEndReason = 3;
  end.wGameScore[0] = 2;
  return end;
}
