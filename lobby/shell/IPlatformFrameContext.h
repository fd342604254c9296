#pragma once
// What the main window's parts need of the window, which implements it.

#include "platform/win32/WinTypes.h"

class CPlazaViewItem;
class CWnd;
class CWndViewItemCtrl;

class IPlatformFrameContext {
public:
  // The parent of their windows and the receiver of their messages.
  virtual CWnd& GetFrameWindow() = 0;
  // The tab bar holds the plaza page, the rooms and the game frames.
  virtual CWndViewItemCtrl& GetViewItemCtrl() = 0;
  virtual CPlazaViewItem& GetPlazaViewItem() = 0;
  // Set by platform event 1, cleared by event 2.
  virtual bool IsLogonFinished() const = 0;
  virtual int AskQuestion(LPCTSTR text, UINT type) = 0;
  virtual void ShowNotice(LPCTSTR text, LPCTSTR title, UINT type, UINT seconds) = 0;

protected:
  ~IPlatformFrameContext() = default;
};
