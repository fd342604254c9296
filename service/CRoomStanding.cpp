/*
 * Reads and writes the users' standing, their gift progress and the rooms' options as rows of the
 * service database. Every statement runs under the database's lock, taken inside the method that
 * runs it. Reads of a user's standing or gifts fall back to defaults when there is no row, while
 * account and settings lookups return nothing, so the caller can tell. Writes work whether or not
 * the row exists already.
 */
#include "service/CRoomStanding.h"

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

tagRoomStanding CRoomStanding::Read(DWORD userId) const {
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(),
                      "SELECT title_mask, worn_title, master_order, master_right, user_right FROM room_standing"
                      " WHERE user_id = ?1");
  // A user without a row keeps these zeros: no titles, no master rights and nothing forbidden.
  tagRoomStanding standing;
  if (query.Bind(1, std::int64_t(userId)).Step()) {
    standing.titleMask = DWORD(query.Integer(0));
    standing.wornTitle = BYTE(query.Integer(1));
    standing.masterOrder = BYTE(query.Integer(2));
    standing.masterRight = DWORD(query.Integer(3));
    standing.userRight = DWORD(query.Integer(4));
  }
  return standing;
}

std::optional<DWORD> CRoomStanding::UserIdOf(const std::u16string& account) const {
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(), "SELECT user_id FROM accounts WHERE account = ?1");
  // Nothing is returned for an unknown account, so no id has to stand for "not found".
  if (!query.Bind(1, account).Step()) return std::nullopt;
  return DWORD(query.Integer(0));
}

// The statement must take the user id as ?1 and the value as ?2.
bool CRoomStanding::SetColumn(const char* sql, DWORD userId, std::int64_t value) {
  const auto lock = m_Database.Lock();
  // An update of a missing row changes nothing and still succeeds, so the row is made first; an
  // existing one is left as it is.
  CSqlStatement row(m_Database.Handle(), "INSERT INTO room_standing (user_id) VALUES (?1) ON CONFLICT(user_id) DO NOTHING");
  CSqlStatement update(m_Database.Handle(), sql);
  // The update runs only when the row is sure to be there, and both run under the one lock.
  return row.Bind(1, std::int64_t(userId)).Run() && update.Bind(1, std::int64_t(userId)).Bind(2, value).Run();
}

bool CRoomStanding::SetWornTitle(DWORD userId, BYTE title) {
  return SetColumn("UPDATE room_standing SET worn_title = ?2 WHERE user_id = ?1", userId, title);
}

bool CRoomStanding::SetTitleMask(DWORD userId, DWORD mask) {
  return SetColumn("UPDATE room_standing SET title_mask = ?2 WHERE user_id = ?1", userId, mask);
}

bool CRoomStanding::SetUserRight(DWORD userId, DWORD right) {
  return SetColumn("UPDATE room_standing SET user_right = ?2 WHERE user_id = ?1", userId, right);
}

bool CRoomStanding::SetMaster(DWORD userId, BYTE order, DWORD rights) {
  // Two updates, each with its own lock; the rights are written only after the order was. False
  // can therefore also mean that the order is stored and the rights are not.
  return SetColumn("UPDATE room_standing SET master_order = ?2 WHERE user_id = ?1", userId, order) &&
         SetColumn("UPDATE room_standing SET master_right = ?2 WHERE user_id = ?1", userId, rights);
}

tagGiftProgress CRoomStanding::ReadGifts(DWORD userId, std::int64_t today) const {
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(), "SELECT day, collected, online_seconds FROM online_gifts WHERE user_id = ?1");
  tagGiftProgress progress;
  progress.day = today;
  // A row of another day is passed over: with today 19800, a row of day 19799 yields nothing
  // collected and 0 seconds. The row itself stays until SaveGifts overwrites it.
  if (query.Bind(1, std::int64_t(userId)).Step() && query.Integer(0) == today) {
    progress.collected = BYTE(query.Integer(1));
    progress.onlineSeconds = DWORD(query.Integer(2));
  }
  return progress;
}

bool CRoomStanding::SaveGifts(DWORD userId, const tagGiftProgress& progress) {
  const auto lock = m_Database.Lock();
  // One row per user: saving a new day replaces the old one, and no history is kept.
  CSqlStatement save(m_Database.Handle(),
                     "INSERT INTO online_gifts (user_id, day, collected, online_seconds) VALUES (?1, ?2, ?3, ?4)"
                     " ON CONFLICT(user_id) DO UPDATE SET day = ?2, collected = ?3, online_seconds = ?4");
  return save.Bind(1, std::int64_t(userId)).Bind(2, progress.day).Bind(3, std::int64_t(progress.collected))
      .Bind(4, std::int64_t(progress.onlineSeconds)).Run();
}

std::optional<tagRoomSettings> CRoomStanding::ReadSettings(WORD serverId) const {
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(),
                      "SELECT name, server_rule, min_sit_score, min_enter_score, max_enter_score, attach_type,"
                      " attach_node, sort_id FROM room_options WHERE server_id = ?1");
  // No row means that no options were saved for this room, which differs from options that are all
  // zero.
  if (!query.Bind(1, std::int64_t(serverId)).Step()) return std::nullopt;
  tagRoomSettings settings;
  // The indexes follow the order of the columns in the SELECT; a column added there in the middle
  // shifts those after it.
  settings.name = query.Text16(0);
  settings.serverRule = DWORD(query.Integer(1));
  settings.minSitScore = LONG(query.Integer(2));
  settings.minEnterScore = LONG(query.Integer(3));
  settings.maxEnterScore = LONG(query.Integer(4));
  settings.attachType = WORD(query.Integer(5));
  settings.attachNode = WORD(query.Integer(6));
  settings.sortId = WORD(query.Integer(7));
  return settings;
}

bool CRoomStanding::SaveSettings(WORD serverId, const tagRoomSettings& settings) {
  const auto lock = m_Database.Lock();
  // Inserts the room's row or replaces all its options, so the caller passes a complete set and
  // not just the changed fields.
  CSqlStatement save(m_Database.Handle(),
                     "INSERT INTO room_options (server_id, name, server_rule, min_sit_score, min_enter_score,"
                     " max_enter_score, attach_type, attach_node, sort_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
                     " ON CONFLICT(server_id) DO UPDATE SET name = ?2, server_rule = ?3, min_sit_score = ?4,"
                     " min_enter_score = ?5, max_enter_score = ?6, attach_type = ?7, attach_node = ?8, sort_id = ?9");
  // Widening to 64 bits keeps the values whole: a score of -500 stays negative, and a rule with
  // its top bit set, 0x80000000, is stored as 2147483648 and becomes the same DWORD when read.
  return save.Bind(1, std::int64_t(serverId)).Bind(2, settings.name).Bind(3, std::int64_t(settings.serverRule))
      .Bind(4, std::int64_t(settings.minSitScore)).Bind(5, std::int64_t(settings.minEnterScore))
      .Bind(6, std::int64_t(settings.maxEnterScore)).Bind(7, std::int64_t(settings.attachType))
      .Bind(8, std::int64_t(settings.attachNode)).Bind(9, std::int64_t(settings.sortId)).Run();
}
