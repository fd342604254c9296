#pragma once
// A page of the settings dialog: it keeps its own copy of its settings,
// reads them from and shows them in its controls, and knows their defaults.
// Enter and Escape go to the settings dialog.

#include "platform/mfc/CDialog.h"

class CParameterGlobal;

class CCollocateItem : public CDialog {
public:
  CCollocateItem(UINT templateId, BYTE imageIndex) : CDialog(templateId), m_cbImageIndex(imageIndex) {}

  // Reads the controls into the values; true when they are acceptable.
  virtual bool SaveItemValues() = 0;
  virtual void DefaultItemValues() = 0;
  virtual void ShowItemValues() = 0;
  // The values from and into the global parameters.
  virtual void LoadParameter(const CParameterGlobal& parameters) = 0;
  virtual void SaveParameter(CParameterGlobal& parameters) const = 0;

  UINT GetTemplateID() const { return m_nIDTemplate; }
  BYTE GetImageIndex() const { return m_cbImageIndex; }

protected:
  void OnOK() override;
  void OnCancel() override;

  // A radio group: the value of the first checked button, or the value as
  // it was when none is checked.
  BYTE RadioValue(const int* ids, const BYTE* values, int count, BYTE current) const;
  void ShowRadioValue(const int* ids, const BYTE* values, int count, BYTE value);
  BYTE CheckValue(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
  void ShowCheckValue(int id, BYTE value) { CheckDlgButton(id, value != 0 ? BST_CHECKED : BST_UNCHECKED); }

private:
  BYTE m_cbImageIndex;
};
