/*
 * Paints a picture into a device context from back to front: background bands, a small board with
 * stones, shapes, then text. Positions are offsets from the client rectangle's top left corner,
 * and only the bands and the text rectangles also follow its size. The stones are computed pixel
 * by pixel in memory on each call and then drawn onto the grid. Pens, brushes and fonts are
 * locals, so other objects are selected in their place before the function returns.
 */
#include "tools/platform_demo/DemoScene.h"

#include <algorithm>

#include "platform/atl/CImage.h"

namespace {

// Both stone colours are greys, so a shade has three equal channels and can't match this key.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A stone as the board draws it: a shaded disc on the key colour, and a
// copy with premultiplied alpha for blending.
void MakeStone(CImage* keyed, CImage* blended, int size, COLORREF color) {
  keyed->Create(size, size, 32);
  blended->Create(size, size, 32, CImage::createAlphaChannel);
  double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Offsets are measured from pixel centres, which keeps the disc symmetric: at size 26 they
      // run from -12.5 to 12.5.
      double dx = x + 0.5 - r;
      double dy = y + 0.5 - r;
      bool inside = dx * dx + dy * dy <= r * r;
      // The light falls from the top left. At size 26 the centre gains about 58, and the rim runs
      // from about 88 at the top left down to about 32 at the bottom right.
      int light = std::clamp(int(60 - (dx + dy) * 40 / size), 0, 90);
      COLORREF shade = RGB(BYTE(std::min(255, GetRValue(color) + light)), BYTE(std::min(255, GetGValue(color) + light)),
                           BYTE(std::min(255, GetBValue(color) + light)));
      keyed->SetPixel(x, y, inside ? shade : kKey);
      // The pixel is packed as alpha, red, green, blue from the high byte down, while a COLORREF
      // keeps red lowest, so the channels are taken apart. A channel of 78 at alpha 200 is stored
      // as 78 * 200 / 255 = 61.
      auto* pixel = static_cast<DWORD*>(blended->GetPixelAddress(x, y));
      BYTE alpha = inside ? 200 : 0;
      *pixel = (DWORD(alpha) << 24) | (DWORD(GetRValue(shade) * alpha / 255) << 16) |
               (DWORD(GetGValue(shade) * alpha / 255) << 8) | DWORD(GetBValue(shade) * alpha / 255);
    }
}

} // namespace

void DrawDemoScene(CDC* dc, const RECT& client) {
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  // Background bands.
  for (int i = 0; i < 8; ++i)
    dc->FillSolidRect(client.left, client.top + height * i / 8, width, height / 8 + 1,
                      RGB(BYTE(210 - i * 6), BYTE(180 - i * 5), BYTE(120 - i * 4)));

  // A small board: grid lines with a wide frame.
  RECT board{client.left + 20, client.top + 20, client.left + 260, client.top + 260};
  CPen grid(PS_SOLID, 1, RGB(60, 40, 20));
  CPen frame(PS_SOLID, 3, RGB(40, 20, 10));
  CPen* oldPen = dc->SelectObject(&grid);
  for (int i = 0; i < 8; ++i) {
    int at = 15 + 30 * i;
    dc->MoveTo(board.left + at, board.top + 15);
    // LineTo leaves out its end point, so 226 is needed to reach the last grid line at 15 + 30 * 7
    // = 225.
    dc->LineTo(board.left + at, board.top + 226);
    dc->MoveTo(board.left + 15, board.top + at);
    dc->LineTo(board.left + 226, board.top + at);
  }
  dc->SelectObject(&frame);
  // Without the null brush, Rectangle would fill its inside and cover the grid.
  dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&board);

  // Stones: keyed and blended.
  CImage keyed;
  CImage blended;
  MakeStone(&keyed, &blended, 26, RGB(20, 20, 20));
  keyed.SetTransparentColor(kKey);
  // 90 is three grid steps of 30, and 13 is half the stone's size, so the stone is centred on a
  // crossing.
  keyed.Draw(dc->GetSafeHdc(), board.left + 15 + 90 - 13, board.top + 15 + 90 - 13);
  blended.Draw(dc->GetSafeHdc(), board.left + 15 + 120 - 13, board.top + 15 + 120 - 13);
  CImage white;
  CImage whiteBlended;
  MakeStone(&white, &whiteBlended, 26, RGB(200, 200, 200));
  white.SetTransparentColor(kKey);
  white.Draw(dc->GetSafeHdc(), board.left + 15 + 120 - 13, board.top + 15 + 90 - 13);

  // Shapes with brushes and pens.
  CBrush blue(RGB(60, 90, 200));
  CBrush* oldBrush = dc->SelectObject(&blue);
  CPen outline(PS_SOLID, 2, RGB(255, 255, 255));
  dc->SelectObject(&outline);
  dc->Ellipse(client.left + 290, client.top + 30, client.left + 390, client.top + 110);
  CBrush green(RGB(40, 160, 80));
  dc->SelectObject(&green);
  dc->RoundRect(client.left + 410, client.top + 30, client.left + 600, client.top + 110, 24, 24);
  // A dashed pen needs width 1; wider ones are drawn solid.
  CPen dashed(PS_DASH, 1, RGB(0, 0, 0));
  dc->SelectObject(&dashed);
  POINT zigzag[] = {{client.left + 290, client.top + 150}, {client.left + 340, client.top + 130},
                    {client.left + 390, client.top + 170}, {client.left + 440, client.top + 130},
                    {client.left + 490, client.top + 170}};
  dc->Polyline(zigzag, 5);
  dc->Draw3dRect(client.left + 510, client.top + 130, 90, 40, RGB(255, 255, 255), RGB(80, 60, 40));

  // Text: a Chinese title centred, and a wrapped note.
  CFont title;
  title.CreateFont(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"微软雅黑");
  CFont* oldFont = dc->SelectObject(&title);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(120, 20, 20));
  RECT titleRect{client.left + 280, client.top + 190, client.right - 20, client.top + 240};
  // DT_VCENTER works only together with DT_SINGLELINE.
  dc->DrawText(CString(u"五子棋 连珠对局"), &titleRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CFont note;
  note.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
  dc->SelectObject(&note);
  dc->SetTextColor(RGB(20, 20, 20));
  RECT noteRect{client.left + 290, client.top + 250, client.right - 30, client.bottom - 20};
  dc->DrawText(CString(u"黑方先行，五子连成一线者胜。Black moves first; five in a row wins, "
                       u"and the long line below is cut with an ellipsis when it does not fit."),
               &noteRect, DT_WORDBREAK | DT_END_ELLIPSIS | DT_EDITCONTROL);

  // A GDI object must not be deleted while selected, so this comes before the local fonts, brushes
  // and pens are destroyed.
  dc->SelectObject(oldFont);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}
