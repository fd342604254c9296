#pragma once
// The logon written to the program profile's section "Kestrimo服务器" when
// the settings ask for it; the digest is stored only protected.

// After a finished logon: "UserID", "Accounts" and "Password" when the
// settings' m_bWriteLogonProfile is 1; nothing otherwise.
bool SaveLogonCredentials();
// When the account is switched: the three entries emptied.
bool ClearLogonCredentials();
