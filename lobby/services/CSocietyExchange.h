#pragma once
// The society window's exchange-match page: the own society's exchange
// matches, the one selected (settings, the two sides, each board's players
// and result, the score) and the actions of the inviting and the invited
// side's officers.

#include "image/CPngImage.h"
#include "lobby/services/CSocietyExchangeListCtrl.h"
#include "lobby/services/CSocietyItem.h"
#include "protocol/SocietyRecords.h"

class CDlgSociety;

constexpr UINT IDD_SOCIETY_EXCHANGE = 188;

class CSocietyExchange : public CSocietyItem {
public:
  static constexpr INT64 INVITE_EXCHANGE_FUND = 300;

  CSocietyExchange();
  ~CSocietyExchange() override;

  void SetDlgSociety(CDlgSociety* dialog) { m_pDlgSociety = dialog; }

  LPCTSTR GetItemTitle() override { return TEXT("交流赛"); }
  bool QueryItemData() override;
  bool UpdateItemView() override;

  // Forgets the match shown: time Saturday, four players a side, results 4.
  void ResetExchangeInfo();
  // A new invitation from the own society to another one.
  void PrepareInvitation(DWORD dwSocietyID, DWORD dwInvitedSocietyID, const CString& ownName,
                         const CString& invitedName);
  // The match of reply 571, with the two societies' names.
  void SetExchangeInfo(const tagSocietyExchangeInfo& info, const CString& inviteName, const CString& invitedName);
  // The two sides' points of the boards played.
  static void CountScore(const tagSocietyExchangeInfo& info, double& invite, double& invited);

  CSocietyExchangeListCtrl& GetExchangeListCtrl() { return m_ExchangeListCtrl; }

  tagSocietyExchangeInfo m_ExchangeInfo = {};
  WCHAR m_szInviteSociety[SOCIETY_NAME_LENGTH] = {};
  WCHAR m_szInvitedSociety[SOCIETY_NAME_LENGTH] = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  void SetCombos();
  void OnComboChanged(UINT id);
  void OnSendInvitation();
  void OnAnswer(bool accept);
  void OnViewManuals();
  void OnSelectRow(int row);
  void ShowControls(std::initializer_list<UINT> ids, bool shown);
  void EnableControls(std::initializer_list<UINT> ids, bool enabled);
  DWORD OwnSocietyID() const;
  BYTE OwnRole() const;

  CDlgSociety* m_pDlgSociety = nullptr;
  CSocietyExchangeListCtrl m_ExchangeListCtrl;
  CPngImage m_ImageResult;
  CPngImage m_ImageBackground;
};
