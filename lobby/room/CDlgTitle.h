#pragma once
// Lets the player choose which earned title he wears, or wear none.

#include "lobby/room/CTitleListCtrl.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/rosterly/IClientUserItem.h"
#include "protocol/RoomPanelRecords.h"

constexpr UINT IDD_USER_TITLE = 440;
constexpr UINT IDC_TITLE_LIST = 1820;
constexpr UINT IDC_TITLE_CONFIRM = 1821;
constexpr UINT IDC_TITLE_NONE = 1822;
constexpr UINT IDC_TITLE_INFO = 1823;
// The confirm button's answer for a user without titles.
constexpr int TITLE_NONE_EARNED = 2;


class CDlgTitle : public CSkinDialog {
public:
  explicit CDlgTitle(IClientUserItem* user, CWnd* parent = nullptr);
  ~CDlgTitle() override;

  // After IDOK: the title to wear, 0 for none.
  BYTE GetChosenTitle() const { return m_cbChosenTitle; }
  CTitleListCtrl& GetTitleList() { return m_TitleList; }

  BOOL OnInitDialog() override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  void OnConfirm();
  DWORD TitleMask() const;

  BYTE m_cbChosenTitle = 0;
  IClientUserItem* m_pIClientUserItem;
  CTitleListCtrl m_TitleList;
  CSkinButton m_btConfirm;
  CSkinButton m_btNone;
  CSkinButton m_btClose;
};
