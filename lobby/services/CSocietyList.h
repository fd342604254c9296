#pragma once
// The society window's first page: the ranking of all societies, the
// information panel of one society, a search by name and the buttons to
// apply, to invite to an exchange match or a merge, and to create a society.

#include "containers/CDArray.h"
#include "lobby/services/CSocietyItem.h"
#include "lobby/services/CSocietyRankListCtrl.h"
#include "platform/facelore/CLogoItemView.h"
#include "platform/mfc/CBrush.h"
#include "protocol/SocietyRecords.h"

class CDlgSociety;

constexpr UINT IDD_SOCIETY_LIST = 185;

class CSocietyList : public CSocietyItem {
public:
  CSocietyList();
  ~CSocietyList() override;

  void SetDlgSociety(CDlgSociety* dialog) { m_pDlgSociety = dialog; }

  LPCTSTR GetItemTitle() override { return TEXT("社团列表"); }
  bool QueryItemData() override;
  bool UpdateItemView() override;

  // Keeps the record (one per society), selects it and shows it.
  void UpdateSocietyInfo(const tagSocietyInfo* pSocietyInfo);
  void ShowSocietyInfo(DWORD dwSocietyID);
  // A society's new custom logo: its record takes the id, and the logo is
  // shown again when the society is the one shown.
  void TakeLogoID(DWORD dwSocietyID, DWORD dwLogoID);
  // Empties the panel; the records and the selection stay.
  void ResetSocietyInfo();
  // The name of a listed society, empty when it is not listed.
  CString GetSocietyName(DWORD dwSocietyID) const;
  bool IsSocietyListed(DWORD dwSocietyID) const;
  // The stored record of a society, null when none.
  const tagSocietyInfo* SearchSocietyInfo(DWORD dwSocietyID) const;
  // Shows the logo the window keeps for the society, else system logo 0.
  void ShowSocietyLogo(DWORD dwSocietyID);

  CSocietyRankListCtrl& GetSocietyListCtrl() { return m_SocietyListCtrl; }
  CLogoItemView& GetLogoView() { return m_LogoView; }
  DWORD GetSelectSocietyID() const { return m_dwSelectSocietyID; }
  void SetSelectSocietyID(DWORD dwSocietyID) { m_dwSelectSocietyID = dwSocietyID; }

  // The two values request 502 sends.
  DWORD m_dwListFirst = 1;
  DWORD m_dwListLast = 1000;
  // The society to create (request 520).
  WCHAR m_szNewSocietyName[SOCIETY_NAME_LENGTH] = {};
  WCHAR m_szNewDeclaration[SOCIETY_DECLARATION_LENGTH] = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
  void OnSelectSociety(int row);
  void OnSearch();
  void OnApplyJoin();
  void OnInviteExchange();
  void OnInviteMerge();
  void OnCreateSociety();
  // The own society from the window's request block.
  bool HasOwnSociety() const;
  bool IsOtherSocietySelected() const;
  void ShowRoleButtons();
  int ShowMessage(LPCTSTR text, UINT type, UINT seconds);

  CDArray<tagSocietyInfo> m_SocietyInfoArray;
  DWORD m_dwSelectSocietyID = 0;
  WCHAR m_szSocietyName[SOCIETY_NAME_LENGTH] = {};
  CDlgSociety* m_pDlgSociety = nullptr;
  CSocietyRankListCtrl m_SocietyListCtrl;
  CLogoItemView m_LogoView;
};
