/*
 * Wraps a Region as an object of the handle table: Find turns a handle into a typed reference, and
 * Area exposes the region for changes in place.
 */
#pragma once
// The object behind an HRGN.

#include <memory>

#include "platform/win32/GdiObject.h"
#include "platform/win32/Region.h"
#include "platform/win32/WinGdi.h"

class GdiRegion : public GdiObject {
public:
  explicit GdiRegion(Region region = Region()) : GdiObject(OBJ_REGION), m_region(std::move(region)) {}

  static std::shared_ptr<GdiRegion> Find(HRGN handle) {
    return FindAs<GdiRegion>(reinterpret_cast<HGDIOBJ>(handle), OBJ_REGION);
  }

  Region& Area() { return m_region; }

private:
  Region m_region;
};
