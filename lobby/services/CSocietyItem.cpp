/*
 * Holds what the society pages share: passing Enter and Escape to the parent, painting the plain
 * or panelled background, and filling in a society's card. A page with a panel pairs
 * ErasePanelBackground with PanelControlColor, so that its controls blend into the panel.
 */
#include "lobby/services/CSocietyItem.h"

#include "lobby/base/FixedText.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"
#include "protocol/SocietyRecords.h"

void CSocietyItem::OnOK() {
  // Posted rather than sent, so the parent acts only after this handler has returned.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, IDOK);
}

void CSocietyItem::OnCancel() {
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, IDCANCEL);
}

BOOL CSocietyItem::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  return TRUE;
}

HBRUSH CSocietyItem::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor != CTLCOLOR_DLG && ctlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(dc, wnd, ctlColor);
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(RGB(255, 255, 255));
  dc->SetTextColor(RGB(0, 0, 0));
  return CSkinResourceManager::GetInstance()->GetBackBrush();
}

void CSocietyItem::ErasePanelBackground(CDC* dc, int panelBottom) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  CBrush panel(PANEL_COLOR);
  CBrush* oldBrush = dc->SelectObject(&panel);
  // Without a pen the rounded panel gets no outline.
  CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
  dc->RoundRect(15, 5, client.Width() - 15, panelBottom, 10, 10);
  // The old objects go back before panel leaves scope, because a brush must not be deleted while
  // selected into a device context.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

HBRUSH CSocietyItem::PanelControlColor(CDC* dc, UINT ctlColor) {
  // Created on first use and kept in the page, since the returned brush is used after this call
  // has ended.
  if (!m_PanelBrush.GetSafeHandle()) m_PanelBrush.CreateSolidBrush(PANEL_COLOR);
  if (ctlColor == CTLCOLOR_DLG || ctlColor == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
  }
  // Also set for the other control types, such as edits, which draw their text on an opaque
  // background.
  dc->SetBkColor(PANEL_COLOR);
  return HBRUSH(m_PanelBrush);
}

void CSocietyItem::ShowSocietyCard(const tagSocietyInfo& info, const SocietyCardIds& ids) {
  CString text;
  SetDlgItemText(ids.name, FixedText(info.szSocietyName, SOCIETY_NAME_LENGTH));
  SetDlgItemText(ids.chief, FixedText(info.szChief, SOCIETY_NAME_LENGTH));
  SetDlgItemText(ids.founder, FixedText(info.szFounder, SOCIETY_NAME_LENGTH));
  text.Format(TEXT("%d/%d"), int(info.wMemberCount), int(info.wMemberLimit));
  SetDlgItemText(ids.members, text);
  text.Format(TEXT("%d"), int(info.cbLevel));
  SetDlgItemText(ids.level, text);
  text.Format(TEXT("%d"), int(info.dwHonour));
  SetDlgItemText(ids.honour, text);
  text.Format(TEXT("%I64d"), INT64(info.lFund));
  SetDlgItemText(ids.fund, text);
  text.Format(TEXT("%d"), int(info.dwTrophies));
  SetDlgItemText(ids.trophies, text);
  SetDlgItemText(ids.declaration, FixedText(info.szDeclaration, SOCIETY_DECLARATION_LENGTH));
}
