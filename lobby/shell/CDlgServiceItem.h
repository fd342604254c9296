#pragma once
// A page of the user service window: a child dialog with a title and an
// icon on the service bar. Enter and Escape do not end a page.

#include "platform/mfc/CDialog.h"

class CDlgServiceItem : public CDialog {
public:
  CDlgServiceItem(UINT templateId, BYTE iconIndex) : CDialog(templateId), m_cbImageIndex(iconIndex) {}

  virtual LPCTSTR GetServiceItemName() = 0;

  UINT GetTemplateID() const { return m_nIDTemplate; }
  LPCTSTR GetItemTitle() { return GetServiceItemName(); }
  BYTE GetIconIndex() const { return m_cbImageIndex; }

protected:
  void OnOK() override {}
  void OnCancel() override {}

private:
  BYTE m_cbImageIndex;
};
