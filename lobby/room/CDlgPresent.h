#pragma once
// The online gifts: four daily stages, each collected once its waiting
// time has run out. The room keeps the stages, counts the current one down
// each minute and shows them in this popup.

#include "lobby/room/CPictureEx.h"
#include "lobby/room/RoomPopupPanel.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CStatic.h"

constexpr UINT IDD_ONLINE_PRESENT = 1290;
constexpr UINT IDC_RECEIVE_PRESENT = 1291;
constexpr UINT IDC_PRESENT_STATE = 1292;
constexpr UINT IDC_PRESENT_COUNT = 1293;
constexpr UINT IDC_PRESENT_HINT = 1294;
constexpr UINT IDC_PRESENT_PICTURE = 1803;
constexpr WORD SUB_GR_PRESENT_RECEIVE = 121;
constexpr WORD SUB_GR_PRESENT_RECEIVED = 122;
constexpr WORD SUB_GR_PRESENT_REFUSED = 123;
constexpr DWORD PRESENT_STAGE_COUNT = 4;
constexpr BYTE PRESENT_STATE_OPEN = 1;
constexpr BYTE PRESENT_STATE_COLLECTED = 3;

#pragma pack(push, 1)
struct tagOnlinePresentInfo {
  WORD wStageTime[PRESENT_STAGE_COUNT];
  WORD wRemainTime[PRESENT_STAGE_COUNT];
  BYTE cbStageState[PRESENT_STAGE_COUNT];
  LONGLONG lStageSilver[PRESENT_STAGE_COUNT];
};

struct tagPresentReceived {
  BYTE cbStage;
  LONGLONG lSilver;
  DWORD dwFlags;
};

struct tagPresentRefused {
  DWORD dwReserved;
  WCHAR szMessage[32];
};
#pragma pack(pop)
static_assert(sizeof(tagOnlinePresentInfo) == 52);
static_assert(sizeof(tagPresentReceived) == 13);
static_assert(sizeof(tagPresentRefused) == 68);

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
