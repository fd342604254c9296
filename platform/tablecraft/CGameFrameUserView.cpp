/*
 * Registers the panel with its frame on construction and withdraws it on destruction, so the frame
 * must outlive it.
 */
#include "platform/tablecraft/CGameFrameUserView.h"

#include "platform/tablecraft/CGameFrame.h"

CGameFrameUserView::CGameFrameUserView(CGameFrame* frame) : m_pGameFrame(frame) { frame->SetGameFrameUserView(this); }

CGameFrameUserView::~CGameFrameUserView() { m_pGameFrame->SetGameFrameUserView(nullptr); }
