#pragma once
// The online gifts: four daily stages, each collected once its waiting
// time has run out. The room keeps the stages, counts the current one down
// each minute and shows them in this popup.

#include "lobby/room/CPictureEx.h"
#include "lobby/room/RoomPopupPanel.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CStatic.h"
#include "protocol/RoomPanelRecords.h"

constexpr UINT IDD_ONLINE_PRESENT = 1290;
constexpr UINT IDC_RECEIVE_PRESENT = 1291;
constexpr UINT IDC_PRESENT_STATE = 1292;
constexpr UINT IDC_PRESENT_COUNT = 1293;
constexpr UINT IDC_PRESENT_HINT = 1294;
constexpr UINT IDC_PRESENT_PICTURE = 1803;

class CDlgPresent : public CSkinDialog {
public:
  CDlgPresent();
  ~CDlgPresent() override;

  // The popup's window, without a parent, for that room.
  BOOL CreatePanel(IRoomPanelHost* host);
  void ResetGiftStages();
  void SetPresentInfo(const tagOnlinePresentInfo& info);
  const tagOnlinePresentInfo& GetPresentInfo() const { return m_PresentInfo; }
  void MarkStageCollected(BYTE stage);
  DWORD GetCurrentStage() const { return m_dwCurrentStage; }
  BYTE IsWaiting() const { return m_cbWaiting; }
  // The silver stage s is worth to a user of that game level and member order.
  LONGLONG GetPromisedSilver(DWORD stage, WORD level, BYTE memberOrder) const;

  void OnMinuteTick();
  void UpdatePresentView();
  void OnReceiveGift();
  void ClosePanel();

  BOOL OnInitDialog() override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { ClosePanel(); }

private:
  tagOnlinePresentInfo m_PresentInfo{};
  DWORD m_dwCurrentStage = 0;
  IRoomPanelHost* m_pHost = nullptr;
  BYTE m_cbWaiting = 1;
  CSkinButton m_btClose;
  CSkinButton m_btReceive;
  CStatic m_stState;
  CStatic m_stCount;
  CStatic m_stHint;
  CPictureEx m_Picture;
};
