#pragma once
// The society window's page of the own society: its record, declaration,
// notice, logo and institute line, its three lists (members, applicants,
// fund changes) and every action of a member, a manager and the chief.

#include "lobby/services/CSocietyApplyListCtrl.h"
#include "lobby/services/CSocietyFundListCtrl.h"
#include "lobby/services/CSocietyItem.h"
#include "lobby/services/CSocietyMemberListCtrl.h"
#include "platform/facelore/CLogoItemView.h"
#include "platform/facelore/IImageEditorEvent.h"
#include "platform/mfc/CBrush.h"
#include "protocol/SocietyRecords.h"

class CDlgSociety;

constexpr UINT IDD_SOCIETY_MINE = 187;

// Commands of the member and applicant menus.
constexpr UINT IDM_SOCIETY_APPROVE = 32920;
constexpr UINT IDM_SOCIETY_REJECT = 32921;
constexpr UINT IDM_SOCIETY_TRANSFER = 32922;
constexpr UINT IDM_SOCIETY_SET_MANAGER = 32923;
constexpr UINT IDM_SOCIETY_SET_MEMBER = 32924;
constexpr UINT IDM_SOCIETY_EXPEL = 32925;
constexpr UINT IDM_SOCIETY_NOT_PLAYER = 32926;
constexpr UINT IDM_SOCIETY_SET_PLAYER = 32927;
constexpr UINT IDM_SOCIETY_GRANT = 32931;

class CSocietyMine : public CSocietyItem, public IImageEditorEvent {
public:
  static constexpr INT64 MINIMUM_DONATION = 1000;
  static constexpr INT64 MINIMUM_GRANT = 1000;

  CSocietyMine();
  ~CSocietyMine() override;

  void SetDlgSociety(CDlgSociety* dialog) { m_pDlgSociety = dialog; }

  LPCTSTR GetItemTitle() override { return TEXT("我的社团"); }
  bool QueryItemData() override;
  bool UpdateItemView() override;
  // Empties the record, the notice, the panel and the society's lists.
  void ResetSocietyInfo();
  // The institute line of the record.
  CString GetInstituteText() const;
  static CString GetInstituteName(DWORD dwInstituteID);

  void OnEventImageChanged() override;

  CSocietyMemberListCtrl& GetMemberListCtrl() { return m_MemberListCtrl; }
  CSocietyApplyListCtrl& GetApplyListCtrl() { return m_ApplyListCtrl; }
  CSocietyFundListCtrl& GetFundListCtrl() { return m_FundListCtrl; }
  CLogoItemView& GetLogoView() { return m_LogoView; }

  // Request data the window's link event reads.
  WCHAR m_szDeclaration[SOCIETY_DECLARATION_LENGTH] = {};
  WCHAR m_szNotice[SOCIETY_NOTICE_LENGTH] = {};
  WCHAR m_szNewName[SOCIETY_NAME_LENGTH] = {};
  WCHAR m_szPassword[33] = {};
  DWORD m_dwMemberID = 0;
  BYTE m_cbMatchBoard = 0;
  DWORD m_dwApplyUserID = 0;
  DWORD m_dwMergeSocietyID = 0;
  INT64 m_lDonation = 0;
  INT64 m_lGrantAmount = 0;
  DWORD m_dwGrantMemberID = 0;
  WCHAR m_szGrantReason[32] = {};
  tagSocietyInfo m_SocietyInfo = {};
  bool m_bEditingNotice = false;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
  void ShowList(int listID);
  void ShowControls(std::initializer_list<UINT> ids, bool shown);
  void ShowPanel();
  void OnMemberMenu(int row);
  void OnApplicantMenu(int row);
  void OnMenuCommand(UINT id);
  void OnGrant();
  void OnDonate();
  void OnQuit();
  void OnNoticeToggle();
  void OnRename();
  void OnAcceptMerge();
  void OnChangeLogo();
  bool Ask(LPCTSTR question);
  int ShowMessage(LPCTSTR text, UINT type, UINT seconds);
  BYTE OwnRole() const;

  CDlgSociety* m_pDlgSociety = nullptr;
  CSocietyMemberListCtrl m_MemberListCtrl;
  CSocietyApplyListCtrl m_ApplyListCtrl;
  CSocietyFundListCtrl m_FundListCtrl;
  CLogoItemView m_LogoView;
  // The board of the member chosen in the menu.
  BYTE m_cbChosenBoard = 0;
  BYTE m_cbChosenRole = 0;
};
