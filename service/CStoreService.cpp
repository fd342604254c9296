/*
 * Answers store requests out of the database: the goods offered, a user's package, a purchase and
 * the use of owned items. A handler returns false for a body that does not fit its request, while
 * a request the store refuses gets a failure unit and returns true or false as the sending does.
 * The database lock is held while the statements run and is released before a successful answer is
 * sent. Buying and using change several tables, so each wraps its changes in one transaction and
 * rolls back when any step fails.
 */
#include "service/CStoreService.h"

#include <ctime>

#include "protocol/StoreRecords.h"
#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/LastingProps.h"
#include "service/RecordFields.h"

namespace {

// The list reply states its count in one byte, so 255 is the most it can name.
constexpr std::size_t kMostGoods = 255;
constexpr std::size_t kMostPackageEntries = 48;

// What using a prop does, by its id.
struct tagPropUse {
  WORD id;
  LONGLONG silverEach;   // silver added per item (gift packs)
  BYTE memberOrder;      // membership cards
  WORD memberDaysEach;
  bool clearsRecord;     // wins, losses and draws back to 0
  bool countsAsValue;    // flowers: the value is the count, added to the charm
  DWORD userFlag;        // gift packs: a lasting flag of the user
};
// Amounts are per item: prop 2 used three times gives order 1 for 3 * 30 = 90 days, and prop 12
// used twice adds 6000 silver. A row without any effect, such as 30 or 60, still matters, because
// OnUse refuses an id that has no row.
constexpr tagPropUse kUses[] = {
    {1, 0, 1, 7, false, false, 0},          {2, 0, 1, 30, false, false, 0},
    {3, 0, 2, 7, false, false, 0},          {4, 0, 2, 30, false, false, 0},
    {5, 0, 2, 365, false, false, 0},        {11, 1000, 0, 0, false, false, 0x20000},
    {12, 3000, 0, 0, false, false, 0x40000}, {13, 8000, 0, 0, false, false, 0x80000},
    {14, 20000, 0, 0, false, false, 0x100000}, {17, 0, 0, 0, false, true, 0},
    {30, 0, 0, 0, false, false, 0},         {40, 0, 0, 0, true, false, 0},
    {60, 0, 0, 0, false, false, 0},
};

const tagPropUse* UseOf(WORD id) {
  for (const tagPropUse& use : kUses)
    if (use.id == id) return &use;
  return nullptr;
}

bool SendFailure(CPeerSession& session) { return session.SendUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_FAILURE); }

// Adds (or with a negative change takes) items of a package entry; an entry
// left with none is removed.
bool ChangePackage(CServiceDatabase& database, std::int64_t userId, WORD propertyId, std::int64_t change) {
  // Needs a unique key over user_id and property_id for the conflict clause. Both statements
  // belong in the caller's transaction, since a failure of the second leaves the first done.
  CSqlStatement upsert(database.Handle(),
                       "INSERT INTO packages (user_id, property_id, count) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT(user_id, property_id) DO UPDATE SET count = count + ?3");
  // A change of -3 on a row of 2 would leave -1 and be pruned without an error, so a caller that
  // takes items must first check that enough are owned.
  CSqlStatement prune(database.Handle(), "DELETE FROM packages WHERE user_id = ?1 AND count <= 0");
  return upsert.Bind(1, userId).Bind(2, std::int64_t(propertyId)).Bind(3, change).Run() &&
         prune.Bind(1, userId).Run();
}

}  // namespace

bool CStoreService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  switch (sub) {
    case SUB_GP_PROPERTY_LIST: return OnList(session, data);
    case SUB_GP_PROPERTY_PACKAGE: return OnPackage(session, data);
    case SUB_GP_PROPERTY_BUY: return OnBuy(session, data);
    case SUB_GP_PROPERTY_USE: return OnUse(session, data);
    // An unknown sub command is ignored and does not end the link.
    default: return true;
  }
}

bool CStoreService::OnList(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (!data.empty()) return false;
  // The first byte counts the records that follow and is raised with each one appended; no goods
  // on offer gives a single 0 byte.
  std::vector<BYTE> reply{0};
  {
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(),
                        "SELECT property_id, price_kind, price FROM goods WHERE offered = 1 ORDER BY property_id LIMIT ?1");
    query.Bind(1, std::int64_t(kMostGoods));
    while (query.Step()) {
      tagPropertyInfo offer{};
      offer.wPropertyID = WORD(query.Integer(0));
      offer.cbPriceKind = BYTE(query.Integer(1));
      offer.cbPropertyFlags = PROPERTY_FLAG_OFFERED;
      offer.dwPropertyPrice = DWORD(query.Integer(2));
      AppendRecord(reply, offer);
      ++reply[0];
    }
  }
  return session.SendUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_LIST, reply.data(), reply.size());
}

bool CStoreService::OnPackage(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  std::vector<tagPropertyUserDataItem> entries;
  {
    const auto lock = m_Database.Lock();
    // The count is capped because the entry holds it in a WORD: 70000 items show as 65535, where a
    // plain cast would give 4464.
    CSqlStatement query(m_Database.Handle(),
                        "SELECT property_id, MIN(count, 65535) FROM packages WHERE user_id = ?1 AND count > 0"
                        " ORDER BY property_id LIMIT ?2");
    query.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(kMostPackageEntries));
    while (query.Step()) entries.push_back({WORD(query.Integer(0)), WORD(query.Integer(1))});
  }
  // No count is sent, so the number of entries follows from the size; an empty package sends a
  // size of 0.
  return session.SendUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, entries.data(),
                          entries.size() * sizeof(tagPropertyUserDataItem));
}

bool CStoreService::OnBuy(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagPropertyBuyRequest request{};
  if (!ReadExact(data, request)) return false;
  if (request.wPropertyCount == 0 || request.wPropertyCount > MOST_PER_PURCHASE) return SendFailure(session);
  tagPurchaseResult result{request.wPropertyID, request.wPropertyCount, 0, 0};
  bool bought = false;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement offer(m_Database.Handle(), "SELECT price_kind, price FROM goods WHERE property_id = ?1 AND offered = 1");
    // Price and kind come from the goods row and not from the request, and an item that is not
    // offered is refused before any transaction starts.
    if (!offer.Bind(1, std::int64_t(request.wPropertyID)).Step()) return SendFailure(session);
    result.cbPriceKind = BYTE(offer.Integer(0));
    result.dwPropertyPrice = DWORD(offer.Integer(1));
    // Widened before multiplying: ten items at 1000000000 cost 10000000000, which would wrap in a
    // DWORD.
    const std::int64_t cost = std::int64_t(result.dwPropertyPrice) * request.wPropertyCount;
    const std::int64_t userId = request.dwUserID;
    // IMMEDIATE takes SQLite's write lock at once, so no other connection can change the balance
    // between the steps below.
    if (!m_Database.Execute("BEGIN IMMEDIATE")) return SendFailure(session);
    // The balance is taken only when it covers the cost.
    CSqlStatement pay(m_Database.Handle(), result.cbPriceKind == PROPERTY_PRICE_INGOT
                                               ? "UPDATE accounts SET ingots = ingots - ?2 WHERE user_id = ?1 AND ingots >= ?2"
                                               : "UPDATE accounts SET silver = silver - ?2 WHERE user_id = ?1 AND silver >= ?2");
    CSqlStatement note(m_Database.Handle(),
                       "INSERT INTO purchases (user_id, property_id, count, price, price_kind, bought)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // An UPDATE that matches no row still runs without error, so the change count tells whether
    // the buyer could pay: 500 silver against a cost of 600 changes 0 rows. It has to be read
    // before ChangePackage runs statements of its own and replaces it.
    bought = pay.Bind(1, userId).Bind(2, cost).Run() && m_Database.Changes() == 1 &&
             ChangePackage(m_Database, userId, request.wPropertyID, request.wPropertyCount) &&
             note.Bind(1, userId).Bind(2, std::int64_t(request.wPropertyID)).Bind(3, std::int64_t(request.wPropertyCount))
                 .Bind(4, std::int64_t(result.dwPropertyPrice)).Bind(5, std::int64_t(result.cbPriceKind))
                 .Bind(6, std::int64_t(std::time(nullptr))).Run();
    m_Database.Execute(bought ? "COMMIT" : "ROLLBACK");
  }
  if (!bought) return SendFailure(session);
  return session.SendUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_BOUGHT, &result, sizeof result);
}

bool CStoreService::OnUse(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagPropertyUseRequest request{};
  if (!ReadExact(data, request)) return false;
  const tagPropUse* use = UseOf(request.wPropertyID);
  if (use == nullptr || request.wPropertyCount == 0) return SendFailure(session);
  tagUseResult result{};
  result.wPropertyID = request.wPropertyID;
  result.wPropertyCount = request.wPropertyCount;
  result.lSilverAdded = use->silverEach * request.wPropertyCount;
  // For flowers the count goes both into the answer and, through the lasting use below, to
  // AddLastingProps.
  result.dwValue = use->countsAsValue ? request.wPropertyCount : 0;
  bool used = false;
  {
    const auto lock = m_Database.Lock();
    const std::int64_t userId = request.dwUserID;
    if (!m_Database.Execute("BEGIN IMMEDIATE")) return SendFailure(session);
    CSqlStatement owned(m_Database.Handle(), "SELECT count FROM packages WHERE user_id = ?1 AND property_id = ?2");
    // Runs even when there is no silver to add: adding 0 still changes the one account row, so the
    // change count below also proves that the account exists.
    CSqlStatement credit(m_Database.Handle(),
                         use->clearsRecord ? "UPDATE accounts SET silver = silver + ?2, wins = 0, losses = 0, draws = 0"
                                             " WHERE user_id = ?1"
                                           : "UPDATE accounts SET silver = silver + ?2 WHERE user_id = ?1");
    const std::int64_t now = std::time(nullptr);
    // The days are held in a DWORD, as they can pass 16 bits: 200 cards of 365 days make 73000.
    const tagLastingUse lasting{use->memberOrder, DWORD(use->memberDaysEach) * request.wPropertyCount, result.dwValue,
                                use->userFlag};
    // The owned count is checked inside the transaction and before ChangePackage, which would
    // itself take more than is there. A user without a row fails at Step.
    used = owned.Bind(1, userId).Bind(2, std::int64_t(request.wPropertyID)).Step() &&
           owned.Integer(0) >= request.wPropertyCount &&
           ChangePackage(m_Database, userId, request.wPropertyID, -std::int64_t(request.wPropertyCount)) &&
           credit.Bind(1, userId).Bind(2, std::int64_t(result.lSilverAdded)).Run() && m_Database.Changes() == 1 &&
           AddLastingProps(m_Database, request.dwUserID, lasting, now);
    // A membership card answers with the membership as it now stands.
    if (used && use->memberOrder != 0) {
      // Read before the commit, on the same database handle, so it already sees what
      // AddLastingProps has just written.
      const tagLastingProps props = ReadLastingProps(m_Database, request.dwUserID, now);
      result.cbMemberOrder = props.memberOrder;
      result.wMemberDays = props.memberDays;
    }
    m_Database.Execute(used ? "COMMIT" : "ROLLBACK");
  }
  if (!used) return SendFailure(session);
  return session.SendUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_USED, &result, sizeof result);
}
