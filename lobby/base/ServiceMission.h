#pragma once
// Helpers of the missions of the lobby's service windows.

#include "platform/cordwain/CMissionManager.h"
#include "platform/mfc/CString.h"
#include "platform/sharedrift/GlobalUserData.h"
#include "platform/win32/WinDialog.h"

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

// The box that tells the user of a service window that its link to the
// server broke off and could not be opened again: an error box of 30 s,
// shown through the window's own box function, with the window's words
// for what failed or these.
inline constexpr LPCTSTR LINK_BROKEN_TEXT = u"与服务器的连接异常断开了！";
constexpr UINT LINK_BROKEN_SECONDS = 30;
template <typename Window, typename Box>
void ShowLinkBroken(Window& window, Box box, LPCTSTR text = LINK_BROKEN_TEXT) {
  (window.*box)(text, MB_ICONERROR, LINK_BROKEN_SECONDS);
}
// The same through the lobby's box.
inline void ShowLinkBroken(CWnd* parent, LPCTSTR text) { ShowBox(parent, text, MB_ICONERROR, LINK_BROKEN_SECONDS); }

}  // namespace ServiceMission
