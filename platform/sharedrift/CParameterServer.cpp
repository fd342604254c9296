/*
 * Reads one server's table password settings from the section numbered by its id, unsealing the
 * password into a fixed buffer.
 */
#include "platform/sharedrift/CParameterServer.h"

#include <string>

#include "platform/quilstone/CDataProtection.h"
#include "platform/sharedrift/ParameterNumber.h"

void CParameterServer::LoadParameter(const ProfileFile& file, WORD serverID) {
  const std::u16string section = u"ParameterServer" + Utf16FromUtf8(std::to_string(serverID));
  m_bTakePassword = ParameterNumber<BYTE>(file, section, u"bTakePassword", 0, 1).value_or(0);
  const std::u16string password =
      CDataProtection::UnprotectText(file.GetValue(section, u"PasswordToken").value_or(std::u16string()));
  // copy adds no terminator; after the zero fill, at most 32 characters go into 33 places, so the
  // last stays 0.
  std::fill(std::begin(m_szPassword), std::end(m_szPassword), WCHAR(0));
  password.copy(m_szPassword, std::min(password.size(), SERVER_TABLE_PASSWORD_LENGTH - 1));
}
