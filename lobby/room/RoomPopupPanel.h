#pragma once
// The room's panels: what they ask of their room, the popups' close
// button, and where the popups open.

#include "platform/mfc/CString.h"
#include "platform/rosterly/IClientUserItem.h"

class CWnd;
class CSkinButton;
class CSkinDialog;
class IGameLevelParser;

constexpr UINT IDC_PANEL_CLOSE = 1212;

class IRoomPanelHost {
public:
  // The own user, null before it entered.
  virtual IClientUserItem* GetPanelSelfUser() const = 0;
  virtual bool SendPanelData(WORD main, WORD sub, const void* data, WORD size) = 0;
  virtual WORD GetPanelServerID() const = 0;
  virtual IGameLevelParser* GetPanelLevelParser() const = 0;

protected:
  ~IRoomPanelHost() = default;
};

// A popup's own set-up: caption (null keeps the template's), size, and its
// close button (dialog item IDC_PANEL_CLOSE) skinned and placed at the top
// right.
void SetUpPopupPanel(CSkinDialog& panel, CSkinButton& close, LPCWSTR caption, int width, int height);
// Popup panels without a parent open at a random place in this area.
void PlacePopupPanel(CWnd& panel);
// "<work directory>/Animation/UI/<name>".
CString PanelAnimationPath(LPCWSTR name);
