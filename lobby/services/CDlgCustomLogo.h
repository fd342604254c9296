#pragma once
// The custom logo editor of the own society: the editor window on a tab, a
// preview, and OK, which takes the picture; the society window uploads it
// once the editor has closed.

#include "platform/facelore/CLogoItemCustomWnd.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinTabCtrl.h"
#include "protocol/SocietyRecords.h"

constexpr UINT IDD_CUSTOM_LOGO = 1800;
constexpr UINT IDC_CUSTOM_LOGO_TAB = 2002;
constexpr UINT IDC_CUSTOM_LOGO_EDITOR = 101;

class CDlgCustomLogo : public CSkinDialog, public IImageEditorEvent {
public:
  static constexpr int WINDOW_WIDTH = 593;
  static constexpr int WINDOW_HEIGHT = 482;

  CDlgCustomLogo();
  ~CDlgCustomLogo() override;

  // The picture to start from (48 x 48, rows from the top).
  void SetLogoPicture(const DWORD* pixels);
  const BYTE* GetLogoPicture() const { return m_cbLogoData; }
  CLogoItemCustomWnd& GetEditor() { return m_LogoEditor; }

  void OnEventImageChanged() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  DWORD m_dwLogoSize = 0;
  BYTE m_cbLogoData[CUSTOM_LOGO_BYTES] = {};
  CSkinButton m_btOK;
  CSkinButton m_btCancel;
  CSkinTabCtrl m_TabControl;
  CLogoItemCustomWnd m_LogoEditor;
};
