#pragma once
// An image list in the MFC manner. The object owns its list and destroys
// it, unless it was only attached for a moment (FromHandle).

#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CPoint.h"
#include "platform/win32/CommCtrl.h"

class CDC;

class CImageList {
public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  HIMAGELIST Detach();
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  // Cuts the bitmap into images; pixels of colour mask are transparent.
  int Add(CBitmap* bitmap, COLORREF mask);
  BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
  BOOL Draw(CDC* dc, int index, POINT point, UINT style) const;

  // A temporary wrapper that never destroys the list; valid until the next
  // call for the same handle.
  static CImageList* FromHandle(HIMAGELIST list);

  HIMAGELIST m_hImageList = nullptr;
};
