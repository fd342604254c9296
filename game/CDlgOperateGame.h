#pragma once
// The operator's dialog of a published game: the value it ends with names
// the operation, its members carry the operation's data. The dialog's window
// (template 361) arrives with its own issue; until then DoModal answers
// through a responder that the program or a test sets.

#include <functional>

#include "platform/win32/WinTypes.h"

class CDlgOperateGame {
public:
  // Results: the operations.
  static constexpr INT_PTR RESULT_DESCRIPTION = 100;
  static constexpr INT_PTR RESULT_CONCLUDE_BET = 200;
  static constexpr INT_PTR RESULT_CONCLUDE_GAME = 300;
  static constexpr INT_PTR RESULT_DISMISS_ALL = 400;
  static constexpr INT_PTR RESULT_LOAD_BET_RECORD = 500;

  using Responder = std::function<INT_PTR(CDlgOperateGame& dialog)>;

  // IDCANCEL without a responder.
  INT_PTR DoModal();
  // An empty responder removes it.
  static void SetResponder(Responder responder);

  // 0 left wins, 1 right wins, 2 draw, 4 cancel; 0xFF none chosen.
  BYTE m_cbGameResult = 0xFF;
  WCHAR m_szDescription[40] = {};
  WORD m_wRecordTable = 0xFFFF;
};
