#include "game/CDlgOperateGame.h"

#include <utility>

#include "platform/win32/WinDialog.h"

namespace {

CDlgOperateGame::Responder& TheResponder() {
  static CDlgOperateGame::Responder responder;
  return responder;
}

}  // namespace

INT_PTR CDlgOperateGame::DoModal() {
  // A copy: the responder may replace itself while it runs.
  const Responder responder = TheResponder();
  return responder ? responder(*this) : IDCANCEL;
}

void CDlgOperateGame::SetResponder(Responder responder) { TheResponder() = std::move(responder); }
