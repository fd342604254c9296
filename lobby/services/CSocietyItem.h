#pragma once
// A page of the society window: a child dialog with a title and an icon on
// the society bar. The bar asks it to refresh its controls before it is left
// (false keeps it) and to ask for its data whenever it is shown.

#include "platform/mfc/CBrush.h"
#include "platform/mfc/CDialog.h"

class CMissionManager;
struct tagSocietyInfo;

class CSocietyItem : public CDialog {
public:
  explicit CSocietyItem(UINT templateId) : CDialog(templateId) {}

  UINT GetTemplateID() const { return m_nIDTemplate; }
  BYTE GetIconIndex() const { return m_cbIconIndex; }
  void SetIconIndex(BYTE index) { m_cbIconIndex = index; }
  void SetMissionManager(CMissionManager* manager) { m_pMissionManager = manager; }

  virtual LPCTSTR GetItemTitle() = 0;
  virtual bool QueryItemData() = 0;
  virtual bool UpdateItemView() = 0;

protected:
  // The page never ends itself: Enter and Escape go to the society window.
  void OnOK() override;
  void OnCancel() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

  // Pages with a panel of round corners at the top (the list and own pages):
  // the skin's background, the panel down to panelBottom, and controls on
  // the panel's colour.
  static constexpr COLORREF PANEL_COLOR = RGB(221, 216, 185);
  void ErasePanelBackground(CDC* dc, int panelBottom);
  HBRUSH PanelControlColor(CDC* dc, UINT ctlColor);

  // The fields of a society's card on a page, by their control ids.
  struct SocietyCardIds {
    UINT name, chief, founder, members, level, honour, fund, trophies, declaration;
  };
  void ShowSocietyCard(const tagSocietyInfo& info, const SocietyCardIds& ids);

  CMissionManager* m_pMissionManager = nullptr;
  BYTE m_cbIconIndex = 0;

private:
  CBrush m_PanelBrush;
};
