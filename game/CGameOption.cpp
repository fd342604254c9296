#include "game/CGameOption.h"

#include <utility>

#include "platform/win32/WinDialog.h"

namespace {

CGameOption::Responder& TheResponder() {
  static CGameOption::Responder responder;
  return responder;
}

}  // namespace

INT_PTR CGameOption::DoModal() {
  // A copy: the responder may replace itself while it runs.
  const Responder responder = TheResponder();
  return responder ? responder(*this) : IDCANCEL;
}

void CGameOption::SetResponder(Responder responder) { TheResponder() = std::move(responder); }
