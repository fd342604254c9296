// Societies' custom logos: a chief or manager uploads one, and anybody
// fetches a society's logo by its society id. Each upload gets a new logo
// id, so that the clients' caches notice it.
#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSocietyService.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

// Keeps one logo per society in two places: the pixels in society_logos, and a counter, logo_id,
// in the society's own row. An upload writes the pixels and raises the counter in one transaction.
// The fetch needs both, so a counter of 0 or a missing pixel row is answered as no logo. Both
// handlers use the database under its lock and send their final answer after releasing it.
bool CSocietyService::OnLogo(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD societyId = 0;
  if (!ReadExact(data, societyId)) return false;
  tagSocietyLogo logo{};
  bool found = false;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(),
                        "SELECT s.logo_id, l.pixels FROM societies s JOIN society_logos l ON l.society_id = s.society_id"
                        " WHERE s.society_id = ?1 AND s.logo_id != 0");
    // The blob must fill cbLogoData exactly, as the copy below has no bound of its own; a blob of
    // another size counts as no logo.
    if (query.Bind(1, std::int64_t(societyId)).Step() && query.Blob(1).size() == sizeof logo.cbLogoData) {
      logo.dwSocietyID = societyId;
      logo.dwLogoID = DWORD(query.Integer(0));
      const std::vector<unsigned char> pixels = query.Blob(1);
      std::copy(pixels.begin(), pixels.end(), logo.cbLogoData);
      found = true;
    }
  }
  if (!found) return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_LOGO_MISSING, &societyId, sizeof societyId);
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_LOGO, &logo, sizeof logo);
}

// The counter is raised and read back inside the transaction, so the id sent belongs to these
// pixels: a society at 0 gets 1 with its first upload and 2 with the next.
bool CSocietyService::OnUploadLogo(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyUploadLogo request{};
  if (!ReadExact(data, request)) return false;
  tagSocietyLogoUploaded uploaded{};
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    if (!IsManaging(RoleOf(request.dwUserID, request.dwSocietyID)))
      return SendFailure(session, u"只有社长和管理员才能上传社徽！");
    const std::int64_t societyId = request.dwSocietyID;
    CSqlStatement keep(m_Database.Handle(),
                       "INSERT INTO society_logos (society_id, pixels) VALUES (?1, ?2)"
                       " ON CONFLICT(society_id) DO UPDATE SET pixels = ?2");
    CSqlStatement renumber(m_Database.Handle(), "UPDATE societies SET logo_id = logo_id + 1 WHERE society_id = ?1");
    CSqlStatement number(m_Database.Handle(), "SELECT logo_id FROM societies WHERE society_id = ?1");
    done = m_Database.Execute("BEGIN IMMEDIATE") &&
           keep.Bind(1, societyId).BindBlob(2, std::vector<unsigned char>(request.cbLogoData, request.cbLogoData + CUSTOM_LOGO_BYTES))
               .Run() &&
           renumber.Bind(1, societyId).Run() && number.Bind(1, societyId).Step();
    if (done) uploaded.dwLogoID = DWORD(number.Integer(0));
    m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  }
  if (!done) return SendFailure(session, u"社徽上传失败，请稍后再试！");
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_UPLOAD_LOGO, &uploaded, sizeof uploaded);
}
