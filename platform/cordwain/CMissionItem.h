#pragma once
// Base of every mission: knows its manager after insertion and holds the
// active byte (1 from activation until concluded or its link failed).

#include "platform/cordwain/IMissionSocketSink.h"

class CMissionManager;

class CMissionItem : public IMissionSocketSink {
public:
  CMissionItem() = default;
  ~CMissionItem() override;
  CMissionItem(const CMissionItem&) = delete;
  CMissionItem& operator=(const CMissionItem&) = delete;

  CMissionManager* GetMissionManager() const { return m_pMissionManager; }
  bool IsMissionActive() const { return m_cbActiveStatus != 0; }

private:
  friend class CMissionManager;

  CMissionManager* m_pMissionManager = nullptr;
  BYTE m_cbActiveStatus = 0;
  // Links made for this item's request since it was asked (again false):
  // its own count, so other items' requests never renew its retries.
  int m_nLinkAttempts = 0;
};
