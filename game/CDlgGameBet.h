#pragma once
// The spectators' bet window of a table: the two betting stages as tabs,
// the pools and return rates of each side, the user's own bets and the chips
// put on a side before submitting. It keeps its data whether or not its
// window exists; the engine feeds it the server's betting records.

#include "game/CBetStageWnd.h"
#include "image/CDFontEx.h"
#include "image/CPngImage.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinTabCtrl.h"
#include "platform/mfc/CBrush.h"

class CGameClientEngine;
class CGameFrameViewGDI;
class IClientUserItem;
class IGameLevelParser;

constexpr BYTE BET_STATUS_NONE = 4;
constexpr UINT IDD_GAME_BET = 1100;

class CDlgGameBet : public CSkinDialog {
public:
  static constexpr BYTE kNoSide = 3;
  enum ButtonIndex { kWin, kLose, kDraw, kSubmit, kClose, kChip100, kChip1000, kChip10000, kChip100000,
                     kChip1000000, kClear, kButtonCount };
  static constexpr UINT kButtonIds[kButtonCount] = {1111, 1112, 1113, 1110, 1109, 1115, 1116, 1117, 1118, 1119, 1120};
  static constexpr INT64 kChipValues[5] = {100, 1000, 10000, 100000, 1000000};

  CDlgGameBet();
  ~CDlgGameBet() override;

  // A child of the game window, which draws the table users' faces.
  BOOL Create(CGameFrameViewGDI* view);
  bool SetGameBetEvent(CGameClientEngine* engine);
  bool SetMyClientUserItem(IClientUserItem* user);
  bool SetGameUserItem(IClientUserItem* const users[4]);
  void SetGameLevelParser(IGameLevelParser* parser) { m_pGameLevelParser = parser; }
  void ResetData();
  void SetBetStatus(BYTE status);
  void AddUserBetInfo(LPCTSTR name, BYTE stage, BYTE side, INT64 amount, INT64 pool0, INT64 pool1, INT64 pool2);
  void UpdateButtons();

  // The commands, also reached through the buttons.
  void OnBetOnSide(BYTE side);
  void OnBets(INT64 value);
  void OnBetsClear();
  void OnBetSubmit();
  void OnBetClose();
  void OnSelectStage(BYTE stage);
  // The five-second check of the silver.
  void CheckSilver();

  BYTE GetBetStatus() const { return m_cbBetStatus; }
  BYTE GetShownStage() const { return m_cbShowStage; }
  INT64 GetSilver() const { return m_lSilver; }
  INT64 GetAvailable() const { return m_lAvailable; }
  INT64 GetChips(BYTE stage) const { return m_lChips[stage % 2]; }
  BYTE GetChosenSide(BYTE stage) const { return m_cbChosenSide[stage % 2]; }
  float GetReturnRate(BYTE stage, BYTE side) const { return m_fRates[stage % 2][side % 3]; }
  INT64 GetOwnBet(BYTE stage, BYTE side) const { return m_lOwnBets[stage % 2][side % 3]; }
  IGameLevelParser* GetGameLevelParser() const { return m_pGameLevelParser; }
  IClientUserItem* GetGameUserItem(int chair) const { return m_pUserItems[chair % 4]; }
  IClientUserItem* GetMyClientUserItem() const { return m_pMyUserItem; }
  // The pool and return-rate texts of a column (0 win, 1 draw, 2 lose) of
  // the shown stage: figures once the stage is over, "***" while bets of
  // others are secret.
  void GetPoolTexts(int column, CString& pool, CString& rate) const;
  CBetStageWnd& StagePage(BYTE stage) { return m_StagePages[stage % 2]; }
  CSkinButton& Button(ButtonIndex index) { return m_Buttons[index]; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {}
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;

private:
  static INT64 GlobalSilver();
  bool HasOwnBet(BYTE stage) const;
  void RectifyControl(int cx, int cy);
  void ShowStagePage(BYTE stage);
  void DrawFaces(CDC* dc, int cx);
  void DrawTexts(CDC* dc);
  void DrawShareBar(CDC* dc, int cx);

  CGameFrameViewGDI* m_pGameView = nullptr;
  CGameClientEngine* m_pGameClientEngine = nullptr;
  IClientUserItem* m_pMyUserItem = nullptr;
  IClientUserItem* m_pUserItems[4] = {};
  IGameLevelParser* m_pGameLevelParser = nullptr;
  CSkinTabCtrl m_TabStage;
  CBetStageWnd m_StagePages[2];
  CPngImage m_ImageScale;
  CPngImage m_ImageVersus;
  CBrush m_PanelBrush;
  CDFontEx m_FontName;
  CDFontEx m_FontText;
  CSkinButton m_Buttons[kButtonCount];
  RECT m_rcTexts[16] = {};
  INT64 m_lSilver = 0;
  INT64 m_lAvailable = 0;
  INT64 m_lChips[2] = {};
  BYTE m_cbChosenSide[2] = {kNoSide, kNoSide};
  INT64 m_lPools[2][3] = {};
  float m_fRates[2][3] = {{3.0f, 3.0f, 3.0f}, {3.0f, 3.0f, 3.0f}};
  INT64 m_lOwnBets[2][3] = {};
  BYTE m_cbShowStage = 0;
  BYTE m_cbBetStatus = BET_STATUS_NONE;
};
