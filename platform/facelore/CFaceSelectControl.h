#pragma once
// The face picker component: runs the face picker window modally.

#include "platform/facelore/IFaceSelectControl.h"

class CFaceSelectControl final : public IFaceSelectControl {
public:
  CFaceSelectControl();
  ~CFaceSelectControl();
  CFaceSelectControl(const CFaceSelectControl&) = delete;
  CFaceSelectControl& operator=(const CFaceSelectControl&) = delete;

  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  void ResetFaceSelect() override;
  void SetAllowItemFull(bool allowFull) override;
  bool GetSelectFaceID(WORD* pFaceID) override;

private:
  bool m_bAllowItemFull = false;
  // The last face picked, shown as chosen when the picker opens again.
  WORD m_wSelectFace;
};
