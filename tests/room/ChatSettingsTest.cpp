// The chat colours kept by the global parameters, and the chat filter's
// word list that the program loads from its work directory at start-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lobby/shell/CGamePlazaApp.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/Utf.h"
#include "tests/lobby/LobbyFolders.h"

namespace {

TEST(ChatSettings, TheChatColoursAreKeptAndABadValueFallsBackToItsDefault) {
  LobbyFolders folders;
  {
    // This object is destroyed before the load, so the colours read back below can only have come
    // from the saved file.
    CParameterGlobal parameters;
    EXPECT_EQ(parameters.m_crChatColor, RGB(0, 0, 0));
    parameters.m_crChatColor = RGB(128, 0, 128);
    parameters.m_crWhisperColor = RGB(0, 128, 0);
    ASSERT_TRUE(parameters.SaveParameter());
  }
  CParameterGlobal loaded;
  ASSERT_TRUE(loaded.LoadParameter());
  EXPECT_EQ(loaded.m_crChatColor, RGB(128, 0, 128));
  EXPECT_EQ(loaded.m_crWhisperColor, RGB(0, 128, 0));

  {
    // The block closes the stream, so the text is complete on disk before LoadParameter reads it.
    std::ofstream file(CParameterGlobal::GetParameterFilePath(), std::ios::trunc);
    // A colour packs as red + green * 256 + blue * 65536, so 16777215 is the largest. 16777216 is
    // one too many, and the chat colour goes back to black instead of keeping the purple loaded
    // before; 255 is valid and reads as pure red.
    file << "[ParameterGlobal]\ncrChatColor=16777216\ncrWhisperColor=255\n";
  }
  ASSERT_TRUE(loaded.LoadParameter());
  EXPECT_EQ(loaded.m_crChatColor, RGB(0, 0, 0));
  EXPECT_EQ(loaded.m_crWhisperColor, RGB(255, 0, 0));
}

TEST(ChatSettings, TheStartUpLoadsTheFiltersWordsFromTheWorkDirectory) {
  LobbyFolders folders;
  std::filesystem::create_directories(folders.Work());
  const CString work(Utf16FromUtf8(folders.Work()).c_str());
  EXPECT_FALSE(CGamePlazaApp::LoadChatFilterWords(work));
  EXPECT_EQ(CRichEditMessage::GetFilterWordCount(), 0u);
  // The temporary stream closes at the end of the statement, so the load sees the whole file.
  std::ofstream(folders.Work() + "/ChatFilter.txt") << "# words\n坏话\n";
  ASSERT_TRUE(CGamePlazaApp::LoadChatFilterWords(work));
  CString text = u"不说坏话";
  // False reports that the text held a listed word; each of its two characters becomes one
  // asterisk.
  EXPECT_FALSE(CRichEditMessage::FilterChatString(text));
  EXPECT_EQ(text, u"不说**");
  // The shipped list blocks nothing.
  ASSERT_TRUE(CGamePlazaApp::LoadChatFilterWords(CString(Utf16FromUtf8(KESTRIMO_SOURCE_DIR "/data").c_str())));
  EXPECT_EQ(CRichEditMessage::GetFilterWordCount(), 0u);
  // The word list is static and outlives the test, so it is left empty for the tests that follow.
  CRichEditMessage::SetFilterWords({});
}

}  // namespace
