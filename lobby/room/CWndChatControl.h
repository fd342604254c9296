#pragma once
// The chat target bar above the hall chat input: the user that hall
// messages are addressed to, with a button that drops the target. The bar
// keeps the target whether or not its window exists; the room creates the
// window while a target is set.

#include "platform/mfc/CWnd.h"
#include "platform/rosterly/IClientUserItem.h"

class IChatControlSink {
public:
  // The target was set (shown) or dropped.
  virtual void OnChatTargetChanged(bool shown) = 0;

protected:
  ~IChatControlSink() = default;
};

class CWndChatControl : public CWnd {
public:
  static constexpr int kBarHeight = 22;
  static constexpr int kCloseWidth = 18;

  void SetChatControlSink(IChatControlSink* sink) { m_pSink = sink; }
  // A visible child of that id; it takes its own height.
  BOOL CreateBar(CWnd* parent, UINT id);

  void SetChatTargetUser(IClientUserItem* user);
  void ClearChatTarget() { SetChatTargetUser(nullptr); }
  // A user who leaves stops being the target.
  void DeleteUserItem(IClientUserItem* user);
  IClientUserItem* GetChatTargetUserItem() const { return m_pTargetUser; }
  DWORD GetChatTargetUserID() const { return m_pTargetUser != nullptr ? m_pTargetUser->GetUserID() : 0; }
  // The bar's text for the target, empty without one.
  CString GetTargetText() const;

protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

private:
  CRect GetCloseRect() const;

  IChatControlSink* m_pSink = nullptr;
  IClientUserItem* m_pTargetUser = nullptr;
};
