#pragma once
// The rule dialog of a table: a modeless popup of the game view in which the
// player edits a working copy of the table's rule and agrees to it or
// refuses it. The object outlives its window, so the engine reads the
// agreed rule after the window is gone.

#include "image/CBitImage.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinComboBoxList.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CWindowDrag.h"
#include "protocol/GameRuleInfo.h"

class CGameClientView;
class IClientUserItem;

constexpr UINT IDD_RULE_OPTION = 153;

class CDlgRuleOption : public CDialog {
public:
  // Seconds the window waits before it refuses by itself.
  static constexpr LONGLONG kCountdownSeconds = 600;

  CDlgRuleOption();
  ~CDlgRuleOption() override;

  // Creates the window over the game view (template 153).
  void Create(CGameClientView* view);
  bool IsCreated() const { return GetSafeHwnd() != nullptr; }
  bool IsVisible() const { return IsCreated() && IsWindowVisible(); }
  void SetRuleInfo(const tagGameRuleInfo& rule, BYTE matchRoom);
  void UpdateRuleControls();
  // The nicknames of the users now seated, as a player sits down or leaves
  // while the window is open.
  void ShowPlayerNames();
  // Clamps the working copy into its ranges and filters the description;
  // true when nothing had to change.
  bool CheckRuleInfo();
  // Shown and brought to the front.
  void ShowDialog();
  void DestroyDialog();

  const tagGameRuleInfo& GetRuleInfo() const { return m_GameRuleInfo; }
  LONGLONG GetCountdown() const { return m_lCountdown; }

  BOOL OnInitDialog() override;

  // The room default's rule code, which picks the rules the box offers.
  BYTE m_cbRoomRuleType = RULE_TYPE_NOT_SET;
  CGameClientView* m_pGameClientView = nullptr;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  // The window has no caption: it is dragged by its body.
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

private:
  // The game frame's message box; the plain one without a view.
  int Box(LPCTSTR text, UINT type, UINT seconds) const;
  // The server arranges a rated game's rule: no mode of the box is it, and
  // it is no practice game.
  bool IsRatedRule() const;
  IClientUserItem* ChairUser(WORD chair) const;
  WORD OwnChair() const;
  void FillModeBox();
  void EnableFeeControls(bool enable);
  void EnableStakeControls(bool enable);
  void EnableRoomControls(bool enable);
  void OnFeeKindClicked(UINT id);
  void OnTextChanged(UINT id);
  bool ReadBack();
  bool ConfirmFee();

  LONGLONG m_lCountdown = kCountdownSeconds;
  BYTE m_cbMatchRoom = 0;
  // NOTE: aligned so that the description, at offset 0, is read in place.
  alignas(8) tagGameRuleInfo m_GameRuleInfo;
  CBrush m_BackBrush;
  CBitImage m_ImageBack;
  // Agree, refuse, swap, introduction, play guide.
  CSkinButton m_btOk;
  CSkinButton m_btCancel;
  CSkinButton m_btSwap;
  CSkinButton m_btRuleIntro;
  CSkinButton m_btPlayGuide;
  CSkinComboBoxList m_cbGameMode;
  CSkinComboBoxList m_cbRuleType;
  CSkinEdit m_edDescription;
  CSkinEdit m_edBlackName;
  CSkinEdit m_edWhiteName;
  CSkinEdit m_edTimes[4];
  CSkinEdit m_edFee;
  CSkinEdit m_edStake;
  CSpinButtonCtrl m_spTimes[4];
  CSpinButtonCtrl m_spFee;
  CSpinButtonCtrl m_spStake;
  bool m_bRefreshing = false;
  CWindowDrag m_WindowDrag;
};
