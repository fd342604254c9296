#pragma once
// Reads a profile or registry file of at most MAX_SETTINGS_FILE_BYTES.
// An oversized file is reported once per path and run on standard error,
// since its keys then read as missing and nothing is saved to it.

#include <string>

// False (and no data) as ReadWholeFile with that limit.
bool ReadSettingsFile(const std::string& path, std::string& data);
