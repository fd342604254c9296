/*
 * Owns an image list and destroys it with the object, or lends out a wrapper through FromHandle
 * that leaves the list alone.
 */
#include "platform/mfc/CImageList.h"

#include <memory>
#include <unordered_map>

#include "platform/mfc/CDC.h"

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // Refuses a second list, which would lose the handle of the first.
  if (m_hImageList) return FALSE;
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ImageList_Destroy(Detach());
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  return bitmap ? ImageList_AddMasked(m_hImageList, HBITMAP(*bitmap), mask) : -1;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) const {
  return dc ? ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, style) : FALSE;
}

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (!list) return nullptr;
  struct Borrowed : CImageList {
    // Runs before the base destructor and leaves it no list to destroy. That destructor is not
    // virtual, so the map has to hold Borrowed pointers.
    ~Borrowed() { Detach(); }
  };
  static std::unordered_map<HIMAGELIST, std::unique_ptr<Borrowed>> temporaries;
  auto& slot = temporaries[list];
  if (!slot) slot = std::make_unique<Borrowed>();
  // Set again on every call, since a caller may have detached the kept wrapper.
  slot->m_hImageList = list;
  return slot.get();
}
