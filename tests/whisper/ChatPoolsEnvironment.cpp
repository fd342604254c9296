// The free pools of chat histories outlive every room of every test; they
// are emptied once at the end, as the program does at exit.

#include <gtest/gtest.h>

#include "lobby/room/CChatHistoryManager.h"

namespace {

class ChatPoolsEnvironment : public ::testing::Environment {
public:
  void TearDown() override { CChatHistoryManager::DeleteFreePools(); }
};

::testing::Environment* const g_chatPools = ::testing::AddGlobalTestEnvironment(new ChatPoolsEnvironment);

}  // namespace
