#pragma once
// The panel at the top of the main window's list pane that shows the
// logged-on user: face, nickname, society, signature (edited in place),
// level with its experience bar, charm and wealth, membership, and the
// buttons of the user's services.

#include <array>

#include "image/CBitImage.h"
#include "image/CPngImage.h"
#include "lobby/room/IFaceItemSource.h"
#include "lobby/shell/CEditUnderWrite.h"
#include "platform/facelore/IFaceItemControl.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CWnd.h"

class CPlatformFrame;

class CWndUserInfoCtrl : public CWnd, public IFaceItemSource {
public:
  static constexpr UINT IDC_USER_INFO_1 = 100;  // treasure box
  static constexpr UINT IDC_USER_INFO_2 = 101;  // friends
  static constexpr UINT IDC_USER_INFO_3 = 102;  // mail
  static constexpr UINT IDC_USER_INFO_4 = 103;  // settings
  static constexpr UINT IDC_USER_INFO_SET = 104;  // personal information
  static constexpr UINT IDC_UNDER_WRITE = 105;
  static constexpr int BUTTON_COUNT = 5;
  static constexpr RECT FACE_RECT{13, 14, 69, 70};
  static constexpr POINT FACE_POS{17, 18};

  CWndUserInfoCtrl();
  ~CWndUserInfoCtrl() override;

  void SetPlatformFrame(CPlatformFrame* frame) { m_pPlatformFrame = frame; }
  void SetFaceItemControl(IFaceItemControl* faces) { m_pFaceItemControl = faces; }
  // IFaceItemSource
  IFaceItemControl* GetFaceItemControl() const override { return m_pFaceItemControl; }
  BOOL Create(CWnd* parent, UINT id);
  void RectifyControl(int cx, int cy);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  bool IsFaceHover() const { return m_cbFaceHover != 0; }
  bool IsFacePressed() const { return m_cbFacePressed != 0; }
  const CRect& GetUnderWriteRect() const { return m_rcUnderWrite; }
  CEditUnderWrite& GetEditUnderWrite() { return m_EditUnderWrite; }
  CSkinButton& GetButton(int index) { return m_btUserInfo[std::size_t(index)]; }
  // Paints the panel into dc; false when the picture cannot be made.
  bool DrawUserInfo(CDC* dc);
  // The filled and the empty length of the experience bar of length
  // `length` for an experience.
  static void GetExperienceBar(DWORD experience, int length, int& filled, int& empty);

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseLeave() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void LoadFramePictures();
  void OpenUnderWrite();
  void ShowUserService();
  void OpenMailBox();
  LRESULT OnPlatformEvent(WPARAM event);
  void EnableButtons(BOOL enable);

  BYTE m_cbFacePressed = 0;
  BYTE m_cbLeaveTracking = 0;
  BYTE m_cbFaceHover = 0;
  BYTE m_cbUnderWriteHover = 0;
  CRect m_rcFace{FACE_RECT};
  CRect m_rcUnderWrite;
  std::array<CSkinButton, BUTTON_COUNT> m_btUserInfo;
  CEditUnderWrite m_EditUnderWrite;
  CPngImage m_ImageExperience;
  CBitImage m_ImageFrameL;
  CBitImage m_ImageFrameM;
  CBitImage m_ImageFrameR;
  CPngImage m_ImageUnderWriteL;
  CPngImage m_ImageUnderWriteM;
  CPngImage m_ImageUnderWriteR;
  CToolTipCtrl m_ToolTipCtrl;
  CPlatformFrame* m_pPlatformFrame = nullptr;
  // The application's face item component; no face is drawn without one.
  IFaceItemControl* m_pFaceItemControl = nullptr;
};
