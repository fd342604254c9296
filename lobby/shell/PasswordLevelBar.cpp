/*
 * Draws a level from 1 to 3 as a lit third; any other level leaves just the empty bar.
 */
#include "lobby/shell/PasswordLevelBar.h"

void DrawPasswordLevel(CDC* dc, CPngImage& picture, POINT at, BYTE level) {
  if (picture.IsNull()) return;
  const int width = picture.GetWidth(), rowHeight = picture.GetHeight() / 2;
  picture.DrawImage(dc, at.x, at.y, width, rowHeight, 0, 0);
  if (level < 1 || level > 3) return;
  // At width 90, level 2 starts at 30.
  const int x = (level - 1) * width / 3;
  picture.DrawImage(dc, at.x + x, at.y, width / 3, rowHeight, x, rowHeight);
}
