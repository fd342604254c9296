#include "platform/win32/PixelCompositor.h"

#include <pixman.h>

#include <memory>

namespace PixelCompositor {
namespace {

struct ImageRelease {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageRelease>;

// Views are 0xAARRGGBB words; a bottom-up view has a negative stride, which
// pixman takes as it is.
Image Wrap(const PixelView& view) {
  return Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, view.width, view.height,
                                        reinterpret_cast<uint32_t*>(view.top),
                                        int(view.stride * std::ptrdiff_t(sizeof(DWORD)))));
}

Image Solid(BYTE alpha) {
  pixman_color_t color{0, 0, 0, uint16_t(alpha * 0x101)};
  return Image(pixman_image_create_solid_fill(&color));
}

// The source as pixman samples it for the target: unscaled sources are used
// as they are; scaled ones are cut to their rectangle, whose edge pixels
// stand in for anything beyond it, and get a transform from target-relative
// positions to source positions with nearest-pixel sampling.
Image MappedSource(const Mapping& mapping) {
  int sw = mapping.sourceRect.right - mapping.sourceRect.left;
  int sh = mapping.sourceRect.bottom - mapping.sourceRect.top;
  int tw = mapping.target.right - mapping.target.left;
  int th = mapping.target.bottom - mapping.target.top;
  if (sw == tw && sh == th)
    return Wrap(mapping.source);
  const PixelView& whole = mapping.source;
  PixelView part{whole.Row(mapping.sourceRect.top) + mapping.sourceRect.left, whole.stride, sw, sh, false};
  Image source = Wrap(part);
  pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
  // A sample at the target pixel's centre; pixman's nearest filter rounds
  // down from just below the point, so the point is nudged up by one unit.
  // Scales are rounded up so that a centre falling exactly on a source pixel
  // edge picks the pixel after it, as the exact rule does; the rounding can
  // shift a sample only for stretches beyond about 180 x 180 target pixels.
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  transform.matrix[0][0] = pixman_fixed_t(((int64_t(sw) << 16) + tw - 1) / tw);
  transform.matrix[1][1] = pixman_fixed_t(((int64_t(sh) << 16) + th - 1) / th);
  transform.matrix[0][2] = pixman_fixed_e;
  transform.matrix[1][2] = pixman_fixed_e;
  pixman_image_set_transform(source.get(), &transform);
  pixman_image_set_filter(source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
  return source;
}

bool Scaled(const Mapping& mapping) {
  return mapping.sourceRect.right - mapping.sourceRect.left != mapping.target.right - mapping.target.left ||
         mapping.sourceRect.bottom - mapping.sourceRect.top != mapping.target.bottom - mapping.target.top;
}

void Composite(pixman_op_t op, pixman_image_t* source, pixman_image_t* mask, pixman_image_t* dest,
               const RECT& part, const Mapping& mapping) {
  int width = part.right - part.left;
  int height = part.bottom - part.top;
  int sx = part.left - mapping.target.left;
  int sy = part.top - mapping.target.top;
  if (!Scaled(mapping)) {
    sx += mapping.sourceRect.left;
    sy += mapping.sourceRect.top;
  }
  pixman_image_composite32(op, source, mask, dest, sx, sy, 0, 0, part.left, part.top, width, height);
}

} // namespace

void Fill(const PixelView& view, const RECT& part, DWORD pixel) {
  if (part.left >= part.right || part.top >= part.bottom)
    return;
  Image dest = Wrap(view);
  pixman_box32_t box{part.left, part.top, part.right, part.bottom};
  pixman_color_t color{uint16_t(((pixel >> 16) & 0xFF) * 0x101), uint16_t(((pixel >> 8) & 0xFF) * 0x101),
                       uint16_t((pixel & 0xFF) * 0x101), uint16_t((pixel >> 24) * 0x101)};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, dest.get(), &color, 1, &box);
}

void Copy(const PixelView& dest, const RECT& part, const Mapping& mapping) {
  if (part.left >= part.right || part.top >= part.bottom)
    return;
  Image target = Wrap(dest);
  Image source = MappedSource(mapping);
  Composite(PIXMAN_OP_SRC, source.get(), nullptr, target.get(), part, mapping);
}

void Blend(const PixelView& dest, const RECT& part, const Mapping& mapping, const BLENDFUNCTION& blend) {
  if (part.left >= part.right || part.top >= part.bottom)
    return;
  Image target = Wrap(dest);
  Image source = MappedSource(mapping);
  BYTE constant = blend.SourceConstantAlpha;
  Image opacity = constant == 0xFF ? Image() : Solid(constant);
  if (blend.AlphaFormat & AC_SRC_ALPHA) {
    Composite(PIXMAN_OP_OVER, source.get(), opacity.get(), target.get(), part, mapping);
    return;
  }
  // dest * (1 - k) + source * k on every channel, alpha included.
  Image rest = Solid(BYTE(0xFF - constant));
  pixman_image_composite32(PIXMAN_OP_IN_REVERSE, rest.get(), nullptr, target.get(), 0, 0, 0, 0, part.left,
                           part.top, part.right - part.left, part.bottom - part.top);
  Composite(PIXMAN_OP_ADD, source.get(), opacity.get(), target.get(), part, mapping);
}

} // namespace PixelCompositor
