#include "game/CDlgManualSave.h"

#include <utility>

namespace {

CDlgManualSave::Responder& TheResponder() {
  static CDlgManualSave::Responder responder;
  return responder;
}

}  // namespace

INT_PTR CDlgManualSave::DoModal() {
  // A copy: the responder may replace itself while it runs.
  const Responder responder = TheResponder();
  return responder ? responder(*this) : -1;
}

void CDlgManualSave::SetResponder(Responder responder) { TheResponder() = std::move(responder); }
