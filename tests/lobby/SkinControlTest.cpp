/*
 * Drives the skin colour popup with mouse and activation messages and checks the resulting hue.
 * The tests follow a chosen hue from the popup into the parameters and the skin render manager,
 * and to a listening window as a platform event. The fixture reads the current colour before a
 * test and puts it back afterwards, because the managers are singletons that outlast the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CDlgSkinControl.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/MessageLoop.h"
#include "tests/facelore/FaceloreFolders.h"
#include "tests/lobby/PlatformEventWindow.h"

namespace {

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class SkinControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Saved = CSkinRenderManager::GetInstance()->GetSkinRenderInfo();
    m_Events.RegisterEventWnd(m_Listener);
    ASSERT_TRUE(m_Popup.Create(CDlgSkinControl::IDD_SKIN_CONTROL, &m_Listener));
    m_Popup.ShowWindow(SW_SHOW);
    // Marker positions are scaled over the bar width less 6, so a bar of 6 or less would leave no
    // range.
    ASSERT_GT(m_Popup.GetBarWidth(), 6);
  }
  void TearDown() override {
    m_Popup.DestroyWindow();
    CSkinResourceManager::GetInstance()->SetSkinResource(m_Saved);
    PumpPendingMessages();
  }

  // Members are destroyed in reverse order, so the folders, parameters and listener outlive the
  // popup.
  FaceloreFolders m_Folders;
  CParameterGlobal m_Parameters;
  CPlatformEvent m_Events;
  EventWindow m_Listener;
  CDlgSkinControl m_Popup;
  tagSkinRenderInfo m_Saved;
};

TEST_F(SkinControlTest, PresetIsAppliedEverywhereAndMarked) {
  const CRect preset = m_Popup.GetPresetRect(1);
  EXPECT_EQ(m_Popup.HitTestPreset(preset.CenterPoint()), 1);
  EXPECT_EQ(m_Popup.HitTestPreset(CPoint(preset.left - 3, preset.top)), CDlgSkinControl::INVALID_ITEM);
  m_Popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(preset.CenterPoint().x, preset.CenterPoint().y));
  m_Popup.SendMessage(WM_LBUTTONUP, 0, At(preset.CenterPoint().x, preset.CenterPoint().y));
  EXPECT_EQ(m_Popup.GetCurrentColor().wHue, 207);
  EXPECT_EQ(m_Parameters.m_SkinRenderInfo.wHue, 207);
  EXPECT_EQ(CSkinRenderManager::GetInstance()->GetSkinRenderInfo().wHue, 207);
  // Integer division drops the fraction: a bar 186 wide gives 207 * 180 / 360 = 103, so the marker
  // stands at 114.
  EXPECT_EQ(m_Popup.GetMarkerLeft(), 11 + 207 * (m_Popup.GetBarWidth() - 6) / 360);
  PumpPendingMessages();
  // Press and release together yield exactly one event.
  EXPECT_EQ(m_Listener.m_Events, (std::vector<WORD>{PLATFORM_EVENT_SKIN}));
}

TEST_F(SkinControlTest, DraggingPastTheBarEndsStopsAtItsEnds) {
  const int y = CDlgSkinControl::BAR_POS.y + 2;
  EXPECT_TRUE(m_Popup.HitTestBar(CPoint(CDlgSkinControl::BAR_POS.x + 5, y)));
  EXPECT_FALSE(m_Popup.HitTestBar(CPoint(CDlgSkinControl::BAR_POS.x - 1, y)));
  m_Popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(CDlgSkinControl::BAR_POS.x + m_Popup.GetBarWidth() / 2, y));
  const WORD middle = m_Popup.GetCurrentColor().wHue;
  EXPECT_NEAR(middle, 180, 3);
  // 40 pixels past the right end the hue is held at 360; it does not wrap round to 0.
  m_Popup.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(CDlgSkinControl::BAR_POS.x + m_Popup.GetBarWidth() + 40, y));
  EXPECT_EQ(m_Popup.GetCurrentColor().wHue, 360);
  m_Popup.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(0, y + 30));
  EXPECT_EQ(m_Popup.GetCurrentColor().wHue, 0);
  m_Popup.SendMessage(WM_LBUTTONUP, 0, At(0, y));
  // No longer dragged: moving does not change the hue.
  m_Popup.SendMessage(WM_MOUSEMOVE, 0, At(CDlgSkinControl::BAR_POS.x + 50, y));
  EXPECT_EQ(m_Popup.GetCurrentColor().wHue, 0);
  EXPECT_EQ(m_Parameters.m_SkinRenderInfo.wHue, 0);
}

TEST_F(SkinControlTest, LosingTheFocusClosesAndKeepsTheColour) {
  const CRect preset = m_Popup.GetPresetRect(6);
  // No release follows: the press alone must set the colour.
  m_Popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(preset.left + 1, preset.top + 1));
  // A wParam of 0 is WA_INACTIVE, the loss of activation.
  m_Popup.SendMessage(WM_ACTIVATE, 0, 0);
  EXPECT_FALSE(IsWindow(m_Popup.m_hWnd));
  EXPECT_EQ(m_Parameters.m_SkinRenderInfo.wHue, 321);
}

}  // namespace
