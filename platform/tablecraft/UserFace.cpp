/*
 * Tries the custom face first and falls through to the system face when the custom id, member
 * order or data size rules it out.
 */
#include "platform/tablecraft/UserFace.h"

#include <cstring>

#include "platform/facelore/IFaceItemControl.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CustomFaceInfo.h"

bool DrawClientUserFace(IFaceItemControl& faces, CDC* dc, int x, int y, const IClientUserItem& user, bool offline) {
  if (user.GetCustomFaceID() != 0 && user.GetMemberOrder() >= CUSTOM_FACE_MEMBER_ORDER) {
    // Copied out: the item's bytes need not be aligned for the pixels.
    tagCustomFaceInfo face;
    // The copy below reads sizeof(face) bytes from the item, so the struct must match
    // CUSTOM_FACE_SIZE exactly.
    static_assert(sizeof(face) == CUSTOM_FACE_SIZE);
    std::memcpy(&face, user.GetCustomFace(), sizeof(face));
    if (face.dwDataSize != 0)
      return offline ? faces.DrawFaceOffLine(dc, x, y, face.dwCustomFace) : faces.DrawFaceNormal(dc, x, y, face.dwCustomFace);
  }
  const WORD id = user.GetFaceID();
  return offline ? faces.DrawFaceOffLine(dc, x, y, id) : faces.DrawFaceNormal(dc, x, y, id);
}
