#pragma once
// Fetches one file over HTTP into a local file: 0 on success, or
//   -1 the address is not an HTTP address   -5 no address
//   -2 no connection to its server          -6 no file path
//   -3 no request could be made             -7 the file cannot be written
//   -4 any answer but 200 (no file is left behind)

#include "platform/mfc/CString.h"

int DownloadHttpFile(CString url, CString path);
