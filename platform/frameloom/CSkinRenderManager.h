#pragma once
// Re-tints pictures and colours to the skin colour. A pixel keeps its
// lightness and, when it has any colour, takes the skin's hue; then the
// saturation and brightness offsets are added. Grey pixels stay grey, so
// frames and text keep their contrast. The hue is applied only while
// re-tinting is on (a skin colour has been set).

#include "platform/atl/CImage.h"
#include "platform/frameloom/SkinRenderInfo.h"

class CSkinRenderManager {
public:
  CSkinRenderManager();
  ~CSkinRenderManager();
  CSkinRenderManager(const CSkinRenderManager&) = delete;
  CSkinRenderManager& operator=(const CSkinRenderManager&) = delete;

  // The process-wide manager: the first one built, else one made on demand.
  static CSkinRenderManager* GetInstance();

  void SetSkinRenderInfo(const tagSkinRenderInfo& info);
  const tagSkinRenderInfo& GetSkinRenderInfo() const { return m_info; }
  bool IsRendering() const { return m_rendering; }

  // The colour as the skin shows it.
  COLORREF RenderColor(COLORREF color) const;
  // Same, from hue-neutral saturation and lightness (0 to 1).
  COLORREF RenderColor(double saturation, double lightness) const;
  // Re-tints every pixel of the picture in place; alpha is kept and the
  // image's transparent colour, if any, is left alone.
  void RenderImage(CImage& image) const;

private:
  tagSkinRenderInfo m_info;
  bool m_rendering = false;
};
