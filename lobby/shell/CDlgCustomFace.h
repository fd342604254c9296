/*
 * Joins a dialog, a network mission and two face sources in one class. The picker and editor
 * callbacks record the choice in m_cbMode and m_wFaceID, and the protected and mission methods act
 * on it later. The dialog therefore has to live until its mission has ended or been removed.
 */
#pragma once
// The face window ("更换头像"): pick a system face or, from member order 2
// on, load a custom picture; "确 定" uploads the choice on the window's own
// mission and tells the main window's face events of the result.

#include <memory>

#include "lobby/shell/ICustomFaceEvent.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/facelore/CFaceItemControl.h"
#include "platform/facelore/CFaceItemCustomWnd.h"
#include "platform/facelore/CFaceItemSelectWnd.h"
#include "platform/facelore/IFaceItemSelectEvent.h"
#include "platform/facelore/IImageEditorEvent.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinTabCtrl.h"
#include "protocol/UserProfileRecords.h"

// The object passes itself as a raw pointer to its mission manager, picker and editor. All three
// are members, so they do not outlive it.
class CDlgCustomFace : public CSkinDialog,
                       public CMissionItem,
                       public IImageEditorEvent,
                       public IFaceItemSelectEvent {
public:
  static constexpr UINT IDD_CUSTOM_FACE = 3000;
  static constexpr int IDC_FACE_TAB = 2002;
  static constexpr UINT IDC_FACE_SELECT = 100;
  static constexpr UINT IDC_FACE_CUSTOM = 101;
  static constexpr int FACE_CX = 593;
  static constexpr int FACE_CY = 482;

  // The mode decides what OnOK does: unchanged closes at once, custom uploads the edited picture,
  // system sends only the face number.
  static constexpr BYTE MODE_UNCHANGED = 0;
  static constexpr BYTE MODE_CUSTOM = 1;
  static constexpr BYTE MODE_SYSTEM = 2;

  explicit CDlgCustomFace(CWnd* parent = nullptr);
  ~CDlgCustomFace() override;

  // The listener is not owned and may be null. It has to stay alive while a reply can still
  // arrive.
  void SetCustomFaceEvent(ICustomFaceEvent* events) { m_pICustomFaceEvent = events; }

  BOOL OnInitDialog() override;

  // IImageEditorEvent
  void OnEventImageChanged() override;
  // IFaceItemSelectEvent
  void OnEventFaceSelect(WORD faceID) override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  BYTE GetMode() const { return m_cbMode; }
  // Gives the account's stored picture after OnInitDialog, and the edited one once OnOK has
  // rendered it.
  const tagCustomFaceInfo& GetCustomFace() const { return *m_pCustomFace; }
  CSkinTabCtrl& GetTabControl() { return m_TabControl; }
  CFaceItemSelectWnd& GetFaceItemSelectWnd() { return m_FaceItemSelectWnd; }
  CFaceItemCustomWnd& GetFaceItemCustomWnd() { return m_FaceItemCustomWnd; }
  // Switches to the picker (0) or the editor (1), as a tab click does.
  void ShowFacePage(int page);

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  // Covers OK, the tabs and both pages, but not Cancel, so a running upload can still be left.
  void EnableFaceControls(bool enable);
  // Returns false when there is no picture to draw, and OnOK then leaves the dialog open.
  bool RenderEditImage();

  BYTE m_cbMode = MODE_UNCHANGED;
  // Starts as the account's face number and is replaced by each pick in the picker.
  WORD m_wFaceID = 0;
  DWORD m_dwCustomID = 0;
  // Created in the constructor and not reset, so it can be dereferenced without a check.
  std::unique_ptr<tagCustomFaceInfo> m_pCustomFace;
  CSkinButton m_btOK;
  CSkinButton m_btCancel;
  CSkinTabCtrl m_TabControl;
  CMissionManager m_MissionManager;
  CFaceItemCustomWnd m_FaceItemCustomWnd;
  CFaceItemSelectWnd m_FaceItemSelectWnd;
  ICustomFaceEvent* m_pICustomFaceEvent = nullptr;
  CFaceItemControl m_FaceItemControl;
};
