#pragma once
// The skin's shared resources: its default font and its palette. Every
// colour is made from the skin hue (or a calm blue before a skin colour is
// set), so all skinned windows change together on SetSkinResource.

#include "platform/frameloom/CSkinRenderManager.h"

class CSkinResourceManager {
public:
  CSkinResourceManager();
  ~CSkinResourceManager();
  CSkinResourceManager(const CSkinResourceManager&) = delete;
  CSkinResourceManager& operator=(const CSkinResourceManager&) = delete;

  // The process-wide manager: the first one built, else one made on demand.
  static CSkinResourceManager* GetInstance();

  // Takes a new skin colour: hands it to the render manager and rebuilds
  // the palette and its brushes.
  void SetSkinResource(const tagSkinRenderInfo& info);

  HFONT GetDefaultFont() const { return m_font; }
  HFONT GetBoldFont() const { return m_boldFont; }

  COLORREF GetCaptionColor() const { return m_caption; }
  COLORREF GetCaptionLightColor() const { return m_captionLight; }
  COLORREF GetCaptionTextColor() const { return RGB(255, 255, 255); }
  COLORREF GetBorderColor() const { return m_border; }
  COLORREF GetBackColor() const { return m_back; }
  COLORREF GetTextColor() const { return RGB(34, 34, 34); }
  COLORREF GetDisabledTextColor() const { return RGB(150, 150, 150); }
  COLORREF GetFaceColor() const { return m_face; }
  COLORREF GetFaceHotColor() const { return m_faceHot; }
  COLORREF GetFacePressedColor() const { return m_facePressed; }
  COLORREF GetEditBorderColor() const { return m_editBorder; }
  COLORREF GetHeaderColor() const { return m_header; }
  COLORREF GetSelectColor() const { return m_select; }
  COLORREF GetLinkColor() const { return m_link; }
  HBRUSH GetBackBrush() const { return m_backBrush; }

private:
  void BuildPalette();

  HFONT m_font = nullptr;
  HFONT m_boldFont = nullptr;
  HBRUSH m_backBrush = nullptr;
  COLORREF m_caption = 0, m_captionLight = 0, m_border = 0, m_back = 0, m_face = 0, m_faceHot = 0;
  COLORREF m_facePressed = 0, m_editBorder = 0, m_header = 0, m_select = 0, m_hover = 0, m_link = 0;
};
