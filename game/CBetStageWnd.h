#pragma once
// One stage's page of the bet window: the win, lose and draw bet lists.

#include "game/CUserBetsListCtrl.h"
#include "platform/mfc/CDialog.h"

class CBetStageWnd : public CDialog {
public:
  static constexpr BYTE kSides = 3;

  CBetStageWnd() = default;

  BOOL OnInitDialog() override;
  // The list of a side: 0 win, 1 lose, 2 draw.
  CUserBetsListCtrl& List(BYTE side) { return m_BetLists[side % kSides]; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy) override;

private:
  CUserBetsListCtrl m_BetLists[kSides];
};
