/*
 * Owns the shared fonts, the background brush and a palette computed ahead, so the getters only
 * return stored values. The constructor and SetSkinResource both go through BuildPalette, which
 * takes its hue from the render manager. Handles handed out stay owned here and are deleted with
 * the manager.
 */
#include "platform/frameloom/CSkinResourceManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "platform/win32/ControlTheme.h"

namespace {

CSkinResourceManager* g_instance = nullptr;

// The hue of the palette before any skin colour is set.
constexpr WORD kDefaultHue = 207;

HFONT MakeFont(LONG weight) {
  LOGFONTW font{};
  font.lfHeight = ControlTheme::kFontHeight;
  font.lfWeight = weight;
  std::copy(std::begin(ControlTheme::kFontFace), std::end(ControlTheme::kFontFace), font.lfFaceName);
  return CreateFontIndirectW(&font);
}

}  // namespace

CSkinResourceManager::CSkinResourceManager() {
  if (!g_instance) g_instance = this;
  m_font = MakeFont(FW_NORMAL);
  m_boldFont = MakeFont(FW_BOLD);
  BuildPalette();
}

CSkinResourceManager::~CSkinResourceManager() {
  if (g_instance == this) g_instance = nullptr;
  DeleteObject(m_font);
  DeleteObject(m_boldFont);
  DeleteObject(m_backBrush);
}

CSkinResourceManager* CSkinResourceManager::GetInstance() {
  static std::unique_ptr<CSkinResourceManager> fallback;
  // The constructor sets g_instance itself, so building the fallback is enough to make the return
  // value valid.
  if (!g_instance) fallback = std::make_unique<CSkinResourceManager>();
  return g_instance;
}

void CSkinResourceManager::SetSkinResource(const tagSkinRenderInfo& info) {
  // The render manager must have the new values first, because BuildPalette reads them from it. No
  // window is repainted here.
  CSkinRenderManager::GetInstance()->SetSkinRenderInfo(info);
  BuildPalette();
}

void CSkinResourceManager::BuildPalette() {
  // This call has to come before `neutral` is built. It ensures a manager is registered; otherwise
  // the local one would register itself as the process-wide manager and vanish at the end of this
  // function.
  const CSkinRenderManager* render = CSkinRenderManager::GetInstance();
  CSkinRenderManager neutral;
  if (!render->IsRendering()) neutral.SetSkinRenderInfo(tagSkinRenderInfo{kDefaultHue, 0.0, 0.0});
  const CSkinRenderManager& r = render->IsRendering() ? *render : neutral;
  m_caption = r.RenderColor(0.42, 0.40);
  m_captionLight = r.RenderColor(0.42, 0.50);
  m_border = r.RenderColor(0.35, 0.30);
  m_back = r.RenderColor(0.30, 0.955);
  m_face = r.RenderColor(0.30, 0.90);
  m_faceHot = r.RenderColor(0.45, 0.84);
  m_facePressed = r.RenderColor(0.40, 0.74);
  m_editBorder = r.RenderColor(0.25, 0.62);
  m_header = r.RenderColor(0.28, 0.86);
  m_select = r.RenderColor(0.60, 0.80);
  m_hover = r.RenderColor(0.55, 0.91);
  m_link = r.RenderColor(0.70, 0.38);
  // The old brush dies on each rebuild, so a handle from GetBackBrush must not be kept across a
  // skin change. On the first build it is null and there is nothing to delete.
  DeleteObject(m_backBrush);
  m_backBrush = CreateSolidBrush(m_back);
}
