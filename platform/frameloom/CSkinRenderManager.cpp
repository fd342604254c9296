/*
 * Converts colours to hue, saturation and lightness, changes them there and converts back.
 * SetSkinRenderInfo stores the hue and offsets and switches re-tinting on; nothing in the class
 * switches it off again. RenderColor and RenderImage share the same helpers, so a colour and an
 * opaque pixel of equal value come out the same. The first manager built registers itself as the
 * process-wide one.
 */
#include "platform/frameloom/CSkinRenderManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

CSkinRenderManager* g_instance = nullptr;

struct Hsl {
  double h, s, l;
};

// Inputs run from 0 to 1, and the hue comes out in degrees. For 0.2, 0.4, 0.6 the spread is 0.4,
// lightness 0.4, saturation 0.4 / 0.8 = 0.5, and blue is highest, so hue is (-0.5 + 4) * 60 = 210.
// With no spread it returns early, which avoids dividing by zero.
Hsl ToHsl(double r, double g, double b) {
  const double hi = std::max({r, g, b});
  const double lo = std::min({r, g, b});
  Hsl out{0.0, 0.0, (hi + lo) / 2.0};
  const double d = hi - lo;
  if (d <= 0.0) return out;
  out.s = out.l > 0.5 ? d / (2.0 - hi - lo) : d / (hi + lo);
  if (hi == r) out.h = (g - b) / d + (g < b ? 6.0 : 0.0);
  else if (hi == g) out.h = (b - r) / d + 2.0;
  else out.h = (r - g) / d + 4.0;
  out.h *= 60.0;
  return out;
}

// Gives one channel from its place `t` on the colour circle, wrapped into 0 to 1: it ramps from p
// to q, holds, ramps back and rests at p.
double HueChannel(double p, double q, double t) {
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
  return p;
}

BYTE ToByte(double v) { return static_cast<BYTE>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

COLORREF FromHsl(const Hsl& c) {
  if (c.s <= 0.0) return RGB(ToByte(c.l), ToByte(c.l), ToByte(c.l));
  // p and q are the lowest and highest channel. Hue 210, saturation 0.5, lightness 0.4 gives q =
  // 0.6 and p = 0.2, hence red 0.2, green 0.4, blue 0.6.
  const double q = c.l < 0.5 ? c.l * (1.0 + c.s) : c.l + c.s - c.l * c.s;
  const double p = 2.0 * c.l - q;
  const double h = c.h / 360.0;
  return RGB(ToByte(HueChannel(p, q, h + 1.0 / 3.0)), ToByte(HueChannel(p, q, h)), ToByte(HueChannel(p, q, h - 1.0 / 3.0)));
}

Hsl Tinted(Hsl c, const tagSkinRenderInfo& info) {
  // The hue is replaced, not shifted, so red and green of equal saturation and lightness end up
  // the same colour.
  if (c.s > 0.0) c.h = std::min<double>(info.wHue, 360.0);
  c.s = std::clamp(c.s + info.dSaturation, 0.0, 1.0);
  c.l = std::clamp(c.l + info.dBrightness, 0.0, 1.0);
  return c;
}

}  // namespace

CSkinRenderManager::CSkinRenderManager() {
  if (!g_instance) g_instance = this;
}

CSkinRenderManager::~CSkinRenderManager() {
  if (g_instance == this) g_instance = nullptr;
}

CSkinRenderManager* CSkinRenderManager::GetInstance() {
  static std::unique_ptr<CSkinRenderManager> fallback;
  // The constructor registers the new object in g_instance, so the result needs no assignment. A
  // manager built while another is registered stays unregistered, even after that one is gone.
  if (!g_instance) fallback = std::make_unique<CSkinRenderManager>();
  return g_instance;
}

void CSkinRenderManager::SetSkinRenderInfo(const tagSkinRenderInfo& info) {
  m_info = info;
  m_info.wHue = std::min<WORD>(info.wHue, 360);
  m_rendering = true;
}

COLORREF CSkinRenderManager::RenderColor(COLORREF color) const {
  if (!m_rendering) return color;
  const Hsl c = ToHsl(GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
  return FromHsl(Tinted(c, m_info));
}

COLORREF CSkinRenderManager::RenderColor(double saturation, double lightness) const {
  // The stored hue is used even while re-tinting is off; only the offsets depend on m_rendering.
  Hsl c{static_cast<double>(m_info.wHue), std::clamp(saturation, 0.0, 1.0), std::clamp(lightness, 0.0, 1.0)};
  if (m_rendering) {
    c.s = std::clamp(c.s + m_info.dSaturation, 0.0, 1.0);
    c.l = std::clamp(c.l + m_info.dBrightness, 0.0, 1.0);
  }
  return FromHsl(c);
}

// Works in place, so a second call on the same picture adds the offsets again. Start from a fresh
// copy when the skin colour changes.
void CSkinRenderManager::RenderImage(CImage& image) const {
  if (!m_rendering || image.IsNull() || !image.GetBits()) return;
  const COLORREF key = image.GetTransparentColor();
  const bool premultiplied = image.HasAlphaChannel();
  for (int y = 0; y < image.GetHeight(); ++y) {
    auto* row = static_cast<BYTE*>(image.GetPixelAddress(0, y));
    for (int x = 0; x < image.GetWidth(); ++x) {
      BYTE* px = row + 4 * x;  // B, G, R, A
      const BYTE a = px[3];
      // A fully clear pixel has no colour to recover, and its zero alpha would be a divisor below.
      if (premultiplied && a == 0) continue;
      if (key != CLR_INVALID && RGB(px[2], px[1], px[0]) == key) continue;
      // Premultiplied channels are divided by alpha before tinting and multiplied back after: 64
      // at alpha 128 is treated as 127.5. The cap at 255 catches channels stored larger than their
      // alpha.
      const double scale = premultiplied ? 255.0 / a : 1.0;
      const double r = std::min(px[2] * scale, 255.0) / 255.0;
      const double g = std::min(px[1] * scale, 255.0) / 255.0;
      const double b = std::min(px[0] * scale, 255.0) / 255.0;
      const COLORREF out = FromHsl(Tinted(ToHsl(r, g, b), m_info));
      const double back = premultiplied ? a / 255.0 : 1.0;
      px[2] = static_cast<BYTE>(std::lround(GetRValue(out) * back));
      px[1] = static_cast<BYTE>(std::lround(GetGValue(out) * back));
      px[0] = static_cast<BYTE>(std::lround(GetBValue(out) * back));
    }
  }
}
