#pragma once
// Class registration of each standard control, called once by
// InitCommonControls.

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterTabClass();
void RegisterUpDownClass();
void RegisterScrollBarClass();
void RegisterHotKeyClass();
void RegisterDialogClass();
void RegisterMenuClass();
