#pragma once
// The connecting window shown while a logon-server request runs: a moving
// point on a progress bar, the status text and a cancel button. Its picture's
// edge outside the window's region shows in a layered pop-up.

#include "image/CPngImage.h"
#include "lobby/base/CLayeredDialog.h"
#include "lobby/base/IStatusViewSink.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CWindowDrag.h"

class CDlgStatus : public CLayeredDialog {
public:
  static constexpr UINT IDD_STATUS = 168;
  static constexpr int IDC_STATUS_CANCEL = 1011;
  static constexpr UINT_PTR IDI_STATUS = 10;

  CDlgStatus();
  ~CDlgStatus() override;

  void SetStatusViewSink(IStatusViewSink* pSink) { m_pIStatusViewSink = pSink; }
  // Creates the window when needed, sets the text, shows and redraws it.
  void ShowStatusWindow(LPCTSTR pszDescribe);
  void SetStatusText(LPCTSTR pszDescribe);
  const CString& GetStatusText() const { return m_strDescribe; }
  DWORD GetProgress() const { return m_uImageIndex; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;

private:
  void OnBnClickedGiveUp();
  // The part of the bar that changes when the point moves between two
  // positions: the filled part between them and the point at both.
  CRect BarSpan(DWORD from, DWORD to);

  DWORD m_uImageIndex = 0;
  CString m_strDescribe;
  IStatusViewSink* m_pIStatusViewSink = nullptr;
  CSkinButton m_btGiveUp;
  CPngImage m_ImageStatus;
  CPngImage m_ImageLine;
  CPngImage m_ImagePoint;
  CWindowDrag m_WindowDrag;
};
