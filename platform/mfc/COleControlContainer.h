#pragma once
// The window side of the controls a window holds: the sites are made for it.

class CWnd;

class COleControlContainer {
public:
  explicit COleControlContainer(CWnd* wnd) : m_pWnd(wnd) {}
  virtual ~COleControlContainer() = default;

  CWnd* m_pWnd;
};
