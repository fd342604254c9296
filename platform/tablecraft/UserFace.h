#pragma once
// The face a user shows in every window (table grid, game window, whisper
// window): his custom face when he has one and his member order lets it
// show, else the system face of his face id.

#include "platform/win32/WinTypes.h"

class CDC;
class IClientUserItem;
class IFaceItemControl;

// The lowest member order whose custom face is shown.
constexpr BYTE CUSTOM_FACE_MEMBER_ORDER = 2;

// Draws that face at (x, y), greyed when `offline`; the face control's result.
bool DrawClientUserFace(IFaceItemControl& faces, CDC* dc, int x, int y, const IClientUserItem& user, bool offline);
