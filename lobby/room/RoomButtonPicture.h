#pragma once
// A room button's picture from the program's resources, shown at once.

#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/AfxResource.h"

inline void SetRoomButtonPicture(CSkinButton& button, UINT bitmap, LPCTSTR png) {
  button.SetButtonImage(bitmap, png, AfxGetResourceHandle(), true);
  button.Invalidate();
}
