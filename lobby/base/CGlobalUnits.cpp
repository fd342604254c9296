/*
 * Publishes one instance globally; others built while it lives neither replace nor clear it.
 */
#include "lobby/base/CGlobalUnits.h"

CGlobalUnits* CGlobalUnits::m_pGlobalUnits = nullptr;

CGlobalUnits::CGlobalUnits() {
  if (m_pGlobalUnits == nullptr)
    m_pGlobalUnits = this;
}

CGlobalUnits::~CGlobalUnits() {
  if (m_pGlobalUnits == this)
    m_pGlobalUnits = nullptr;
}
