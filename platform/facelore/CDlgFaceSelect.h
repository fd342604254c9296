#pragma once
// The face picker window: a grid of system faces and "确 定" / "取 消".
// A click picks a face, "确 定" confirms it. The modal run
// gives IDOK with GetSelectFace set when the user confirmed a face.

#include <memory>

#include "platform/facelore/CFaceItemSelectWnd.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

class CDlgFaceSelect : public CSkinDialog, public IFaceItemSelectEvent {
public:
  static constexpr UINT IDC_FACE_SELECT = 100;

  explicit CDlgFaceSelect(CWnd* parent = nullptr);
  ~CDlgFaceSelect() override;

  void SetAllowItemFull(bool allowFull) { m_bAllowItemFull = allowFull; }
  // The face shown as chosen when the window opens; INVALID_FACE for none.
  void SetSelectFace(WORD faceID) { m_wSelectFace = faceID; }
  WORD GetSelectFace() const { return m_wSelectFace; }

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

  // IFaceItemSelectEvent
  void OnEventFaceSelect(WORD faceID) override;

  CFaceItemSelectWnd& GetFaceItemSelectWnd() { return m_FaceItemSelectWnd; }

protected:
  void OnOK() override;

private:
  bool m_bAllowItemFull = false;
  WORD m_wSelectFace = CFaceItemSelectWnd::INVALID_FACE;
  HINSTANCE m_hCallerModule = nullptr;
  CFaceItemSelectWnd m_FaceItemSelectWnd;
  std::unique_ptr<CSkinButton> m_btOK;
  std::unique_ptr<CSkinButton> m_btCancel;
};
