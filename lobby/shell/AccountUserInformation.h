#pragma once
// The companion store follows the logged-on account: its records are read
// from and written to the account's file in the work directory.

// The file of the logged-on user (UserInformation/<user id>.dat); false
// without a user or a work directory, the store then empty.
bool OpenAccountUserInformation();
// After logging off: the store forgets the old account.
void CloseAccountUserInformation();
