/*
 * Fills and runs the treasure dialog, and takes in new treasure figures. The dialog gets its data
 * before it runs: silver and ingots from the global user data, the package from the current room's
 * store, the receiver from the message. Whatever is missing is simply not set. New figures go into
 * the global user data before the user panel is redrawn.
 */
#include "lobby/shell/CPlatformTreasureBox.h"

#include <cstring>

#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformRooms.h"
#include "lobby/shell/CWndUserInfoCtrl.h"
#include "platform/cordwain/CDlgTreasure.h"
#include "platform/itemvault/CItemvaultItem.h"
#include "platform/itemvault/CItemvaultManager.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

LRESULT CPlatformTreasureBox::OnShowTreasure(LPCTSTR nickname) {
  CDlgTreasure treasure(&m_Frame);
  if (CGlobalUserInfo* info = CGlobalUserInfo::GetInstance()) {
    const tagGlobalUserData* own = info->GetGlobalUserData();
    treasure.SetTreasure(own->lSilver, own->dwIngot);
  }
  // The package is known once the current room's store has read it.
  CServerViewItem* room = m_Rooms.Current();
  if (room != nullptr && room->GetViews().store.m_hWnd != nullptr) {
    const CDArray<tagPropertyUserDataItem>& package = room->GetViews().store.GetPackage();
    std::vector<tagTreasurePackageItem> items;
    for (int i = 0; i < package.m_nElementCount; ++i) {
      const tagPropertyUserDataItem& entry = package.GetAt(i);
      // A prop the manager does not know keeps its entry and count, under a placeholder name.
      const CItemvaultItem* item = CItemvaultManager::GetInstance().SearchPropertyItem(entry.wPropertyID);
      items.push_back({item != nullptr ? item->GetPropertyName() : CString(u"未知道具"), entry.wPropertyCount});
    }
    treasure.SetPackage(std::move(items));
  }
  if (nickname != nullptr) {
    // A nickname buffer holds at most 10 characters and may lack its NUL.
    CString receiver;
    // The index is tested first, so nickname[10] is never read; a three-letter name stops at its
    // NUL when i is 3.
    for (int i = 0; i < 10 && nickname[i] != 0; ++i)
      receiver += nickname[i];
    treasure.SetTransferNickName(receiver);
  }
  treasure.DoModal();
  return 1;
}

LRESULT CPlatformTreasureBox::OnUpdateUserTreasure(const DWORD* treasure) {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  if (treasure == nullptr || info == nullptr)
    return 0;
  // The size is that of the destination, so the sender's buffer must be at least as large as
  // dwTreasure.
  std::memcpy(info->GetGlobalUserData()->dwTreasure, treasure, sizeof info->GetGlobalUserData()->dwTreasure);
  if (m_UserPanel.m_hWnd != nullptr)
    m_UserPanel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}
