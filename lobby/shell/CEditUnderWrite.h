#pragma once
// The in-place editor of the own signature on the own-user panel. Leaving
// it with a changed text sends the signature to the logon server through a
// mission of its own; the reply stores it and announces the change.

#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinEditEx.h"

class CWndUserInfoCtrl;

class CEditUnderWrite : public CSkinEditEx, public CMissionItem {
public:
  // The signature's characters; its array holds one more for the NUL.
  static constexpr int MAX_CHARS = 31;

  CEditUnderWrite();
  ~CEditUnderWrite() override;

  void SetOwner(CWndUserInfoCtrl* owner) { m_pWndUserInfoCtrl = owner; }
  // A new signature waits to be sent, or is being sent.
  bool IsModifyPending() const { return m_cbModifyPending != 0; }
  bool IsRequestRunning() const { return m_cbModifyPending != 0 || IsMissionActive(); }
  CString GetNewUnderWrite() const { return CString(m_szUnderWrite); }
  CMissionManager& GetMissionManagerObject() { return m_MissionManager; }
  // Destroys the window when nothing is under way, else hides it.
  void CloseUnderWrite();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

protected:
  void OnKillFocus(CWnd* newWnd) override;
  void OnDestroy() override;

private:
  void ApplyUnderWrite();
  void StartModify(const CString& text);
  void RedrawOwner();
  void ShowBox(LPCTSTR text, UINT type, UINT seconds);

  BYTE m_cbModifyPending = 0;
  WCHAR m_szUnderWrite[MAX_CHARS + 1] = {};
  CWndUserInfoCtrl* m_pWndUserInfoCtrl = nullptr;
  CMissionManager m_MissionManager;
};
