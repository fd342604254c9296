/*
 * Zeroes the user's data at construction and destruction; a second object never takes over or
 * clears the pointer while the first one lives.
 */
#include "platform/sharedrift/CGlobalUserInfo.h"

CGlobalUserInfo* CGlobalUserInfo::m_pGlobalUserInfo = nullptr;

CGlobalUserInfo::CGlobalUserInfo() : m_GlobalUserData{} {
  if (m_pGlobalUserInfo == nullptr) m_pGlobalUserInfo = this;
}

CGlobalUserInfo::~CGlobalUserInfo() {
  ResetUserInfoData();
  if (m_pGlobalUserInfo == this) m_pGlobalUserInfo = nullptr;
}

void CGlobalUserInfo::ResetUserInfoData() { m_GlobalUserData = tagGlobalUserData{}; }
