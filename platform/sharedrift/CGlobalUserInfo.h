#pragma once
// The own user's data for the whole process. The first object built is the
// process-wide one (m_pGlobalUserInfo) until it goes.

#include "platform/sharedrift/GlobalUserData.h"

class CGlobalUserInfo {
public:
  CGlobalUserInfo();
  virtual ~CGlobalUserInfo();
  CGlobalUserInfo(const CGlobalUserInfo&) = delete;
  CGlobalUserInfo& operator=(const CGlobalUserInfo&) = delete;

  virtual tagGlobalUserData* GetGlobalUserData() { return &m_GlobalUserData; }
  // Start-up: nobody logged on.
  virtual void InitGlobalUserInfo() { ResetUserInfoData(); }
  // Every field back to 0 or empty, the digest included.
  virtual void ResetUserInfoData();

  static CGlobalUserInfo* GetInstance() { return m_pGlobalUserInfo; }

  static CGlobalUserInfo* m_pGlobalUserInfo;

private:
  tagGlobalUserData m_GlobalUserData;
};
