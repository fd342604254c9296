#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/shell/CMissionLogon.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/tablecraft/CGameFrame.h"

// The frame's logon road, apart from the room code whose records share
// names with the logon records.

CPlatformFrame::CPlatformFrame() : m_pMissionLogon(std::make_unique<CMissionLogon>()) {
  if (m_pPlatformFrame == nullptr)
    m_pPlatformFrame = this;
  m_WndUserInfoCtrl.SetPlatformFrame(this);
  // The list mission sees each reply before the logon mission.
  m_MissionManager.InsertMissionItem(&m_MissionList);
  m_MissionManager.InsertMissionItem(m_pMissionLogon.get());
}

CPlatformFrame::~CPlatformFrame() {
  if (m_ServerListData.GetSink() == &m_ServerListView)
    m_ServerListData.SetServerListDataSink(nullptr);
  if (m_ServerListView.m_hWnd != nullptr)
    m_ServerListView.DestroyWindow();
  if (m_pPlatformFrame == this)
    m_pPlatformFrame = nullptr;
}

void CPlatformFrame::ShowLogonWindow() { m_pMissionLogon->ShowLogon(); }

CMissionLogon& CPlatformFrame::GetMissionLogon() { return *m_pMissionLogon; }

void CPlatformFrame::OnShowFindPassword() { m_pMissionLogon->ShowFindPassword(); }
