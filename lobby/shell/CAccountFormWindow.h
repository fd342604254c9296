#pragma once
// An account window with a password form: the strength of the typed password
// shows as a bar, and a picture code must be typed back (a link draws a new
// one). The registration and password-recovery windows are such forms.

#include "image/CPngImage.h"
#include "lobby/shell/CAccountWindow.h"
#include "lobby/shell/CWndValidateCode.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/frameloom/CSkinHyperLink.h"

class CAccountFormWindow : public CAccountWindow {
public:
  static constexpr int IDC_PASSWORD = 1020;
  static constexpr int IDC_VALIDATE_EDIT = 1066;
  static constexpr int IDC_VALIDATE_CODE = 1028;
  static constexpr int IDC_CHANGE_VALIDATE = 1035;

  BYTE m_cbPasswordLevel = 0;

  CWndValidateCode& GetValidateCode() { return m_ValidateCode; }

protected:
  // levelAt: where the strength bar stands.
  CAccountFormWindow(UINT templateId, POINT levelAt);

  void DoDataExchange(CDataExchange* pDX) override;
  // The bar's picture, the first code and the look of the change link.
  void InitPasswordForm(HINSTANCE module);
  // True when the typed code is the one in the picture.
  bool CheckTypedCode();
  // The password's changes and the change link; true when id was one of them.
  bool OnPasswordFormCommand(int id, UINT code);
  void DrawPasswordLevel(CDC* dc);

  CSkinEdit m_edValidateCode;
  CWndValidateCode m_ValidateCode;
  CSkinHyperLink m_ChangeValidate;

private:
  void OnChangePassword();

  POINT m_LevelAt;
  CPngImage m_ImageLevel;
};
