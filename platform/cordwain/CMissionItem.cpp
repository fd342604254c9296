/*
 * A mission destroyed while still inserted first leaves its manager's list.
 */
#include "platform/cordwain/CMissionItem.h"

#include "platform/cordwain/CMissionManager.h"

CMissionItem::~CMissionItem() {
  if (m_pMissionManager != nullptr) m_pMissionManager->RemoveMissionItem(this);
}
