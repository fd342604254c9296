#pragma once
// The society window's challenge page: the academy map with the thirteen
// institutes, those under challenge marked; a click on an institute asks for
// it and shows it in the institute window, whose choice the page carries out.

#include "image/CPngImage.h"
#include "lobby/services/CSocietyItem.h"
#include "protocol/SocietyRecords.h"

class CDlgSociety;

constexpr UINT IDD_SOCIETY_CHALLENGE = 186;

class CSocietyChallenge : public CSocietyItem {
public:
  CSocietyChallenge();
  ~CSocietyChallenge() override;

  void SetDlgSociety(CDlgSociety* dialog) { m_pDlgSociety = dialog; }

  LPCTSTR GetItemTitle() override { return TEXT("挑战赛"); }
  bool QueryItemData() override;
  bool UpdateItemView() override { return true; }

  // The institute (1-13) whose map area holds the client point, 0 for none.
  static DWORD HitTestInstitute(CPoint point);
  static CPoint GetInstituteAnchor(DWORD dwInstituteID);
  // The institutes' challenge flags (reply 560).
  void SetInstituteState(const tagInstituteState& state);
  // Reply 561: runs the institute window and carries out its choice.
  void ShowInstitute(const tagInstituteInfo& info);

  DWORD GetInstituteID() const { return m_dwInstituteID; }
  bool IsQueryPending() const { return m_cbQueryPending != 0; }
  // Where a left-button release at a client point goes.
  void ClickInstitute(CPoint point);

  BYTE m_cbGameRule = 0;
  INT64 m_lFund = 0;
  DWORD m_dwMatchID = 0;
  tagInstituteState m_InstituteState = {};

protected:
  BOOL OnInitDialog() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

private:
  DWORD m_dwInstituteID = 0;
  CDlgSociety* m_pDlgSociety = nullptr;
  BYTE m_cbQueryPending = 0;
  CPngImage m_ImageBackground;
  CPngImage m_ImageChallenge;
};
