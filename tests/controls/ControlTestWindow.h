#pragma once
// A parent window for control tests: records the notifications its
// children send, answers them as a test asks, and runs the loop on the
// virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Clock.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/RichEdit.h"

class ControlTestWindow : public CWnd {
public:
  // One WM_NOTIFY as it arrived, with the list view fields where they apply.
  struct Note {
    UINT code;
    UINT_PTR id;
    int item;
    int subItem;
    UINT newState;
    UINT oldState;
  };

  std::vector<Note> notes;
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<ENLINK> links;
  std::vector<UINT> commands;  // notification codes of WM_COMMAND
  std::function<LRESULT(NMHDR*)> answer;  // the answer to a WM_NOTIFY
  UINT measuredHeight = 0;                // the answer to WM_MEASUREITEM

  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Note& note : notes) codes.push_back(note.code);
    return codes;
  }
  std::vector<Note> Only(UINT code) const {
    std::vector<Note> found;
    for (const Note& note : notes)
      if (note.code == code) found.push_back(note);
    return found;
  }

protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(HIWORD(wParam));
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
  void OnMeasureItem(int id, MEASUREITEMSTRUCT* item) override;
};

class ControlTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  static void Pump() { PumpPendingMessages(); }
  // Two clicks within the double-click time.
  static void DoubleClick(HWND hwnd, POINT client);
  static void Key(UINT key);

  ControlTestWindow parent;
};
