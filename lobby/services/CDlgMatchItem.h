#pragma once
// A page of the match panel: a child dialog with a title and an icon on the
// panel's tab bar. The bar asks OnShowItem before it shows the page.

#include "platform/mfc/CDialog.h"

class CDlgMatchItem : public CDialog {
public:
  explicit CDlgMatchItem(UINT templateId) : CDialog(templateId) {}

  UINT GetTemplateID() const { return m_nIDTemplate; }
  BYTE GetIconIndex() const { return m_cbIconIndex; }
  void SetIconIndex(BYTE index) { m_cbIconIndex = index; }

  virtual LPCTSTR GetItemTitle() = 0;
  // False refuses the switch to this page.
  virtual bool OnShowItem() = 0;

protected:
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

  BYTE m_cbIconIndex = 0;
};
