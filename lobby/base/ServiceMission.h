#pragma once
// Helpers of the missions of the lobby's service windows.

#include "platform/cordwain/CMissionManager.h"
#include "platform/mfc/CString.h"
#include "platform/sharedrift/GlobalUserData.h"

class CWnd;

namespace ServiceMission {

// Points the manager at the logon server of this run (when one is known)
// and activates the item for a new request.
bool Activate(CMissionManager& manager, CMissionItem* item);

// As Activate, but a manager that already has a server keeps it.
bool Resume(CMissionManager& manager, CMissionItem* item);

// The own user's data; null when there is no process-wide user.
tagGlobalUserData* OwnUser();

// The UTF-16 message of a reply from offset on, up to its NUL or the end
// of the data.
CString ReplyText(const BYTE* data, WORD size, WORD offset);

// The message box of the lobby's forms.
int ShowBox(CWnd* parent, LPCTSTR text, UINT type, UINT seconds);

}  // namespace ServiceMission
