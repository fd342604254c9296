#pragma once
// Steps that many journeys take, as a person takes them: through the
// windows' controls, found by the probe. Each returns false (and says why on
// stderr) when the program did not get where the step leads.

#include <string>

#include "tests/journeys/HallmoorProcess.h"

// Captions of the windows the steps go through.
inline constexpr const char* LOGON_CAPTION = "Kestrimo -- 用户登录";
inline constexpr const char* REGISTER_CAPTION = "用户注册";

// From the logon window: fills the registration form (every field it asks
// for, the picture code included) and sends it.
bool SubmitRegistration(HallmoorProcess& player, const std::string& account, const std::string& nickname,
                        const std::string& password, const std::string& email);
// The same, then waits for the main window.
bool RegisterAccount(HallmoorProcess& player, const std::string& account, const std::string& nickname,
                     const std::string& password, const std::string& email);
// From the logon window: types the account and password (when given),
// ticks "记住密码" when asked and presses the logon button.
bool SubmitLogon(HallmoorProcess& player, const std::string& account, const std::string& password,
                 bool rememberPassword);
// The same, then waits for the main window. An account with unread mail is
// asked about it: the step answers "否".
bool LogOn(HallmoorProcess& player, const std::string& account, const std::string& password, bool rememberPassword,
           bool hasUnreadMail);
// The main window, shown and with no modal box above it.
bool MainWindowShown(HallmoorProcess& player);
// The topmost message box whose text holds `textPart`.
std::optional<ProbeWindow> FindMessageBox(HallmoorProcess& player, const std::string& textPart);
// Answers such a box with the button whose label starts with `button`.
bool AnswerMessageBox(HallmoorProcess& player, const std::string& textPart, const std::string& button);
// Says what went wrong, for the test's output.
bool StepFailed(const std::string& why);

// From the main window: opens the room whose entry in the server tree holds
// `roomName` (double click) and waits for its tables, or for the game window
// of a player who returns to his running game.
bool EnterRoom(HallmoorProcess& player, const std::string& roomName);
// The text of the server tree's entry that holds `roomName` (its name and
// the count of its users), empty when there is none.
std::string ServerTreeEntry(HallmoorProcess& player, const std::string& roomName);
// In the room: shows the grid of tables ("桌子").
bool ShowTableGrid(HallmoorProcess& player);
// The chairs of the room's grid while it is shown: rows "chair", table,
// chair, rectangle, who sits.
std::vector<ProbeRow> TableChairs(HallmoorProcess& player);
