// The main window is the host of the service windows.
#include "lobby/shell/CPlatformFrame.h"

IServiceHost* IServiceHost::GetInstance() { return CPlatformFrame::GetInstance(); }
