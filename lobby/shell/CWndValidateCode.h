#pragma once
// The picture verification code: four random digits drawn over coloured
// noise, which the user types back to show a person is at the form.

#include "platform/atl/CImage.h"
#include "platform/mfc/CStatic.h"

class CWndValidateCode : public CStatic {
public:
  static constexpr int CODE_LENGTH = 4;

  // A new code and picture, shown at once.
  void RandValidateCode();
  // True only for a text of exactly the code's four characters.
  bool CheckValidateCode(LPCTSTR pszValidateCode) const;

  // The code shown, for the window's own checks.
  CString GetValidateCode() const { return CString(m_szValidateCode, CODE_LENGTH); }
  const CImage& GetCodeImage() const { return m_ImageCode; }
  // Draws the code over fresh noise into a picture of width x height.
  void RenderCodeImage(int width, int height);

protected:
  // Tells the test probe the code, which never leaves this program.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  TCHAR m_szValidateCode[CODE_LENGTH] = {};
  CImage m_ImageCode;
};
