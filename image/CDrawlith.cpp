#include "image/CDrawlith.h"

#include "platform/win32/WinModule.h"

CDrawlith CDrawlith::m_Object;

// NOTE: the engine module is never freed; the engine object may still be
// referenced by windows until the process ends.
CDrawlith::CDrawlith() : m_hModule(LoadLibraryW(u"Drawlith.dll")) {
  if (!m_hModule)
    return;
  auto create = reinterpret_cast<CreateDrawlithFunction>(GetProcAddress(m_hModule, "CreateDrawlith"));
  if (create)
    m_pEngine = create();
}

CDrawlith::~CDrawlith() {
  if (m_pEngine) {
    m_pEngine->Release();
    m_pEngine = nullptr;
  }
}

ID2DInterface* CDrawlith::GetDrawlith() { return m_Object.m_pEngine; }

bool CDrawlith::BeginDraw(CWnd* owner) {
  ID2DInterface* engine = GetDrawlith();
  if (!engine)
    return false;
  engine->BeginDraw(owner);
  return true;
}

bool CDrawlith::EndDraw(CWnd* owner) {
  ID2DInterface* engine = GetDrawlith();
  if (!engine)
    return false;
  engine->EndDraw(owner);
  return true;
}
