/*
 * Runs the face picker dialog and remembers its outcome between calls. GetSelectFaceID hands the
 * stored item set and last pick to a new dialog, then stores the new pick. There is no reference
 * count: Release deletes the object at once, so it must live on the heap.
 */
#include "platform/facelore/CFaceSelectControl.h"

#include "platform/facelore/CDlgFaceSelect.h"
#include "platform/mfc/CWinApp.h"

CFaceSelectControl::CFaceSelectControl() : m_wSelectFace(CFaceItemSelectWnd::INVALID_FACE) {}

CFaceSelectControl::~CFaceSelectControl() = default;

void CFaceSelectControl::Release() { delete this; }

void* CFaceSelectControl::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_IFaceSelectControl || guid == IID_IUnknownEx)
    return static_cast<IFaceSelectControl*>(this);
  return nullptr;
}

void CFaceSelectControl::ResetFaceSelect() {
  m_bAllowItemFull = false;
  m_wSelectFace = CFaceItemSelectWnd::INVALID_FACE;
}

void CFaceSelectControl::SetAllowItemFull(bool allowFull) { m_bAllowItemFull = allowFull; }

bool CFaceSelectControl::GetSelectFaceID(WORD* pFaceID) {
  if (pFaceID == nullptr)
    return false;
  CDlgFaceSelect dialog(AfxGetMainWnd());
  dialog.SetAllowItemFull(m_bAllowItemFull);
  dialog.SetSelectFace(m_wSelectFace);
  // Cancel, or OK without a face, leaves both *pFaceID and the remembered pick unchanged.
  if (dialog.DoModal() != IDOK || dialog.GetSelectFace() == CFaceItemSelectWnd::INVALID_FACE)
    return false;
  m_wSelectFace = dialog.GetSelectFace();
  *pFaceID = m_wSelectFace;
  return true;
}
