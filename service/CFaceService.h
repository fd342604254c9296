#pragma once
// The faces of the logon server (main 3): choosing a system face, uploading
// a custom face, and handing out another user's custom face. Custom faces
// live in the database; each upload gets a new custom face id.

#include <vector>

#include "platform/win32/WinTypes.h"

class CPeerSession;
class CServiceDatabase;

class CFaceService {
public:
  // The system faces a user may choose.
  static constexpr WORD SYSTEM_FACES = 24;

  explicit CFaceService(CServiceDatabase& database) : m_Database(database) {}
  static bool IsFaceRequest(WORD sub);
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

private:
  bool OnSystemFace(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnCustomFace(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnDownload(CPeerSession& session, const std::vector<BYTE>& data) const;

  CServiceDatabase& m_Database;
};
