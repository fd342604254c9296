/*
 * Holds the command numbers and byte layouts with which a client lists, founds, runs and merges
 * societies, and arranges their institute and exchange matches. Small requests share the generic
 * tagSocietyPair and tagSocietyTriple, where the command number decides what each value means;
 * larger ones have a struct of their own. Several numbers serve both as request and as reply, so
 * the direction is needed to choose the record. The logo structs at the end also fix the layout of
 * a cache file, which outlives the running program.
 */
#pragma once
// Records of the society service: the logon server's main command 4 and the
// rows of the society lists. Packed little-endian, texts NUL-terminated
// within their arrays (copy them with FixedText/CopyFixedText).

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_SOCIETY = 4;

// Counts the NUL, so 10 characters. It sizes the names of people as well as those of societies, so
// a change resizes most records here and trips their assertions.
constexpr int SOCIETY_NAME_LENGTH = 11;
constexpr int SOCIETY_DECLARATION_LENGTH = 64;
constexpr int SOCIETY_NOTICE_LENGTH = 128;

// Society roles.
constexpr BYTE SOCIETY_ROLE_MEMBER = 0;
// The roles are not consecutive: 2 and 3 have no name here. A test such as role >=
// SOCIETY_ROLE_MANAGER also takes in the special role 4 and the chief 5.
constexpr BYTE SOCIETY_ROLE_MANAGER = 1;
constexpr BYTE SOCIETY_ROLE_SPECIAL = 4;
constexpr BYTE SOCIETY_ROLE_CHIEF = 5;

#pragma pack(push, 1)

struct tagSocietyInfo {
  DWORD dwSocietyID;
  DWORD dwReserved1;
  WCHAR szFounder[SOCIETY_NAME_LENGTH];
  WCHAR szSocietyName[SOCIETY_NAME_LENGTH];
  BYTE cbLevel;
  WORD wMemberLimit;
  WORD wMemberCount;
  DWORD dwReserved2;
  WCHAR szChief[SOCIETY_NAME_LENGTH];
  WCHAR szDeclaration[SOCIETY_DECLARATION_LENGTH];
  DWORD dwReserved3;
  DWORD dwCustomLogoID;
  DWORD dwHonour;
  // Falls at offset 223 because of the packing, so copy it out before handing its address to code
  // that expects an aligned INT64.
  INT64 lFund;
  DWORD dwTrophies;
  DWORD dwInstituteID;
  BYTE cbReserved4;
  DWORD dwApplyInstituteID;
  DWORD dwChallengerID;
};
static_assert(sizeof(tagSocietyInfo) == 248);

struct tagCustomLogoIndex {
  DWORD dwSocietyID;
  DWORD dwLogoID;
};
static_assert(sizeof(tagCustomLogoIndex) == 8);

// A row of the society ranking (reply 502).
struct tagSocietyRankItem {
  WORD wRank;
  DWORD dwSocietyID;
  WCHAR szSocietyName[SOCIETY_NAME_LENGTH];
  BYTE cbInstituteLevel;
  BYTE cbSocietyLevel;
  WORD wMemberCount;
  DWORD dwHonour;
  DWORD dwReserved[3];
  // Only 16 bits wide here, while the institute IDs in the other records are DWORDs.
  WORD wInstituteID;
};
static_assert(sizeof(tagSocietyRankItem) == 50);

// An applicant (reply 508).
struct tagSocietyApplyItem {
  DWORD dwUserID;
  WCHAR szNickName[SOCIETY_NAME_LENGTH];
  BYTE cbGrade;
  WCHAR szApplyTime[16];
  BYTE cbReserved[8];
  WCHAR szApplyWords[16];
};
static_assert(sizeof(tagSocietyApplyItem) == 99);

// An exchange match as received (reply 570).
struct tagSocietyExchangeListItem {
  DWORD dwExchangeID;
  DWORD dwInviteSocietyID;
  DWORD dwInvitedSocietyID;
  BYTE cbMatchDay;
  BYTE cbPlayerCount;
  BYTE cbState;
};
static_assert(sizeof(tagSocietyExchangeListItem) == 15);

// An exchange match with the two societies' names, as listed.
struct tagSocietyExchangeListItemEx {
  // These first six fields repeat tagSocietyExchangeListItem in order and type, 15 bytes in all;
  // the two names of 22 bytes each bring the row to 59.
  DWORD dwExchangeID;
  DWORD dwInviteSocietyID;
  DWORD dwInvitedSocietyID;
  BYTE cbMatchDay;
  BYTE cbPlayerCount;
  BYTE cbState;
  WCHAR szInviteSociety[SOCIETY_NAME_LENGTH];
  WCHAR szInvitedSociety[SOCIETY_NAME_LENGTH];
};
static_assert(sizeof(tagSocietyExchangeListItemEx) == 59);

// A change of the society fund (reply 509).
struct tagSocietyFundItem {
  BYTE cbKind;
  WCHAR szOperator[SOCIETY_NAME_LENGTH];
  WCHAR szReceiver[SOCIETY_NAME_LENGTH];
  // Signed, so one field can express money going in or out.
  INT64 lFundChange;
  WCHAR szExplain[32];
  WCHAR szTime[20];
};
static_assert(sizeof(tagSocietyFundItem) == 157);

// A member (reply 506).
struct tagSocietyMemberItem {
  DWORD dwUserID;
  WCHAR szNickName[SOCIETY_NAME_LENGTH];
  BYTE cbRole;
  BYTE cbMatchBoard;
  INT64 lFund;
  DWORD dwHonour;
  WCHAR szJoinTime[20];
  WCHAR szLastLogon[20];
};
static_assert(sizeof(tagSocietyMemberItem) == 120);

// Requests (client to server).

constexpr WORD SUB_GP_SOCIETY_MINE = 500;
constexpr WORD SUB_GP_SOCIETY_INFO = 501;
// Sent with a tagSocietyPair of 8 bytes and answered with tagSocietyRankItem rows of 50 bytes each
// under the same number.
constexpr WORD SUB_GP_SOCIETY_LIST = 502;
constexpr WORD SUB_GP_SOCIETY_LIST_END = 503;
constexpr WORD SUB_GP_SOCIETY_LOGO = 504;
constexpr WORD SUB_GP_SOCIETY_LOGO_MISSING = 505;
constexpr WORD SUB_GP_SOCIETY_MEMBERS = 506;
constexpr WORD SUB_GP_SOCIETY_MEMBERS_END = 507;
constexpr WORD SUB_GP_SOCIETY_APPLICANTS = 508;
constexpr WORD SUB_GP_SOCIETY_FUNDS = 509;
constexpr WORD SUB_GP_SOCIETY_CREATE = 520;
constexpr WORD SUB_GP_SOCIETY_DISMISS = 521;
constexpr WORD SUB_GP_SOCIETY_UPGRADE = 522;
constexpr WORD SUB_GP_SOCIETY_RENAME = 523;
constexpr WORD SUB_GP_SOCIETY_UPLOAD_LOGO = 531;
constexpr WORD SUB_GP_SOCIETY_NOTICE = 533;
constexpr WORD SUB_GP_SOCIETY_TRANSFER_CHIEF = 534;
constexpr WORD SUB_GP_SOCIETY_SET_MANAGER = 535;
constexpr WORD SUB_GP_SOCIETY_SET_MEMBER = 536;
constexpr WORD SUB_GP_SOCIETY_EXPEL = 537;
constexpr WORD SUB_GP_SOCIETY_APPLY = 538;
constexpr WORD SUB_GP_SOCIETY_APPROVE = 539;
constexpr WORD SUB_GP_SOCIETY_REJECT = 540;
constexpr WORD SUB_GP_SOCIETY_DONATE = 544;
constexpr WORD SUB_GP_SOCIETY_QUIT = 545;
constexpr WORD SUB_GP_SOCIETY_RESIGN = 546;
constexpr WORD SUB_GP_SOCIETY_ROLE_SET = 549;
constexpr WORD SUB_GP_SOCIETY_GRANT = 550;
constexpr WORD SUB_GP_SOCIETY_INVITE_MERGE = 551;
constexpr WORD SUB_GP_SOCIETY_ACCEPT_MERGE = 552;
constexpr WORD SUB_GP_SOCIETY_REFUSE_MERGE = 553;
constexpr WORD SUB_GP_SOCIETY_MERGED = 554;
constexpr WORD SUB_GP_SOCIETY_INSTITUTES = 560;
constexpr WORD SUB_GP_SOCIETY_INSTITUTE_INFO = 561;
constexpr WORD SUB_GP_SOCIETY_APPLY_INSTITUTE = 562;
constexpr WORD SUB_GP_SOCIETY_QUIT_INSTITUTE = 563;
constexpr WORD SUB_GP_SOCIETY_MATCH_PLAYER = 564;
constexpr WORD SUB_GP_SOCIETY_EXCHANGES = 570;
constexpr WORD SUB_GP_SOCIETY_EXCHANGE_INFO = 571;
constexpr WORD SUB_GP_SOCIETY_INVITE_EXCHANGE = 572;
constexpr WORD SUB_GP_SOCIETY_ANSWER_EXCHANGE = 573;
constexpr WORD SUB_GP_SOCIETY_ACCEPT_EXCHANGE = 574;
constexpr WORD SUB_GP_SOCIETY_REJECT_EXCHANGE = 575;
constexpr WORD SUB_GP_SOCIETY_SUCCESS = 900;
constexpr WORD SUB_GP_SOCIETY_FAILURE = 901;

constexpr int CUSTOM_LOGO_BYTES = 9216;
// 4 bytes of size field and 9216 of logo, the size of tagCustomLogoInfo. It is written out as a
// number, so it must be changed together with CUSTOM_LOGO_BYTES.
constexpr DWORD CUSTOM_LOGO_INFO_SIZE = 9220;

struct tagSocietyInfoRequest {
  DWORD dwSocietyID;
  WCHAR szSocietyName[SOCIETY_NAME_LENGTH];
};
static_assert(sizeof(tagSocietyInfoRequest) == 26);

// Two values of a request: 502 (1, 1000), and the society and user of
// 506, 508, 509, 521, 522, 545 and 546 (and 538: the society applied to).
struct tagSocietyPair {
  // Both values have the same type, so a swapped pair still compiles and still has the right size.
  DWORD dwFirst;
  DWORD dwSecond;
};
static_assert(sizeof(tagSocietyPair) == 8);

// Three ids: 534-537 (society, user, member), 539/540 (user, society,
// applicant), 551 (user, society invited, own society), 553 (user, society,
// inviter), 563 (institute, society, user).
struct tagSocietyTriple {
  // The order depends on the command. User 20 expelling member 30 from society 10 (537) sends 10,
  // 20, 30; the same user approving applicant 30 (539) sends 20, 10, 30.
  DWORD dwFirst;
  DWORD dwSecond;
  DWORD dwThird;
};
static_assert(sizeof(tagSocietyTriple) == 12);

struct tagSocietyCreate {
  DWORD dwUserID;
  WCHAR szSocietyName[SOCIETY_NAME_LENGTH];
  WCHAR szDeclaration[SOCIETY_DECLARATION_LENGTH];
};
static_assert(sizeof(tagSocietyCreate) == 154);

struct tagSocietyRename {
  DWORD dwSocietyID;
  DWORD dwUserID;
  WCHAR szSocietyName[SOCIETY_NAME_LENGTH];
};
static_assert(sizeof(tagSocietyRename) == 30);

// Equal in size to tagSocietyLogo and tagCustomLogoFile, with the picture at offset 8 in all
// three, but the two leading DWORDs differ: here society and user. Copy field by field between
// them, not as a block.
struct tagSocietyUploadLogo {
  DWORD dwSocietyID;
  DWORD dwUserID;
  BYTE cbLogoData[CUSTOM_LOGO_BYTES];
};
static_assert(sizeof(tagSocietyUploadLogo) == 9224);

// Sent up to and with the notice's NUL.
struct tagSocietyNotice {
  DWORD dwSocietyID;
  DWORD dwUserID;
  WCHAR szDeclaration[SOCIETY_DECLARATION_LENGTH];
  // Last because its unused end is not sent. A notice of 5 characters makes 4 + 4 + 128 + 2 × 6 =
  // 148 bytes; the declaration before it travels at full length. The longest, 127 characters,
  // gives the full 392.
  WCHAR szNotice[SOCIETY_NOTICE_LENGTH];
};
static_assert(sizeof(tagSocietyNotice) == 392);

struct tagSocietyDonate {
  DWORD dwSocietyID;
  DWORD dwUserID;
  // Signed, so the type itself does not keep out an amount of zero or less.
  INT64 lAmount;
};
static_assert(sizeof(tagSocietyDonate) == 16);

struct tagSocietyGrant {
  DWORD dwSocietyID;
  DWORD dwUserID;
  DWORD dwMemberID;
  INT64 lAmount;
  WCHAR szReason[32];
};
static_assert(sizeof(tagSocietyGrant) == 84);

struct tagSocietyAcceptMerge {
  // The user comes first here, whereas the donation, grant and rename records begin with the
  // society.
  DWORD dwUserID;
  DWORD dwSocietyID;
  DWORD dwInviteSocietyID;
  WCHAR szPassword[33];
};
static_assert(sizeof(tagSocietyAcceptMerge) == 78);

struct tagSocietyMatchPlayer {
  DWORD dwSocietyID;
  DWORD dwUserID;
  DWORD dwMemberID;
  BYTE cbMatchBoard;
};
static_assert(sizeof(tagSocietyMatchPlayer) == 13);

struct tagSocietyExchangeInvite {
  DWORD dwUserID;
  DWORD dwSocietyID;
  DWORD dwInvitedSocietyID;
  // From here to dwFlags the layout equals that of tagSocietyExchangeInfo, at the same offsets 12
  // to 18. tagSocietyExchangeSettings has the same run, but from offset 8, as it carries one ID
  // less.
  BYTE cbMatchDay;
  BYTE cbPlayerCount;
  BYTE cbGameRule;
  DWORD dwFlags;
};
static_assert(sizeof(tagSocietyExchangeInvite) == 19);

struct tagSocietyExchangeSettings {
  DWORD dwExchangeID;
  DWORD dwUserID;
  BYTE cbMatchDay;
  BYTE cbPlayerCount;
  BYTE cbGameRule;
  DWORD dwFlags;
};
static_assert(sizeof(tagSocietyExchangeSettings) == 15);

// Accepting or rejecting an invitation (574, 575).
struct tagSocietyExchangeAnswer {
  // No exchange ID is sent; the two societies and the match day are what the record offers to
  // identify the invitation.
  DWORD dwUserID;
  DWORD dwInviteSocietyID;
  DWORD dwSocietyID;
  BYTE cbMatchDay;
};
static_assert(sizeof(tagSocietyExchangeAnswer) == 13);

struct tagInstituteApply {
  // The same order of IDs as in the triple of 563: institute, society, user.
  DWORD dwInstituteID;
  DWORD dwSocietyID;
  DWORD dwUserID;
  INT64 lFund;
  BYTE cbGameRule;
};
static_assert(sizeof(tagInstituteApply) == 21);

// Replies (server to client).

constexpr int INSTITUTE_COUNT = 13;
constexpr int INSTITUTE_BOARD_COUNT = 4;

// The institutes' challenge flags (reply 560).
struct tagInstituteState {
  DWORD dwReserved[INSTITUTE_COUNT];
  // Starts at offset 52, after 13 reserved DWORDs. Valid indexes are 0 to INSTITUTE_COUNT - 1,
  // that is 12.
  DWORD dwChallenge[INSTITUTE_COUNT];
  BYTE cbReserved[3];
};
static_assert(sizeof(tagInstituteState) == 107);

// One institute (reply 561).
struct tagInstituteInfo {
  DWORD dwInstituteID;
  WCHAR szInstituteName[9];
  BYTE cbState;
  INT64 lDailyFund;
  DWORD dwDailyHonour;
  BYTE cbReserved[8];
  DWORD dwResidentSocietyID;
  DWORD dwLeadingSocietyID;
  BYTE cbGameRule;
  INT64 lApplyFee;
  WORD wResidentDays;
  DWORD dwLastResidentID;
  DWORD dwLastChallengerID;
  DWORD dwMatchID;
  // Board b is spread over three arrays: its resident player, its challenger and cbResult[b]. The
  // challenger of board 2, counted from 0, starts at 162 + 2 × 22 = 206.
  WCHAR szResidentPlayer[INSTITUTE_BOARD_COUNT][SOCIETY_NAME_LENGTH];
  WCHAR szChallengerPlayer[INSTITUTE_BOARD_COUNT][SOCIETY_NAME_LENGTH];
  BYTE cbResult[INSTITUTE_BOARD_COUNT];
};
static_assert(sizeof(tagInstituteInfo) == 254);

constexpr int EXCHANGE_BOARD_COUNT = 8;
constexpr DWORD EXCHANGE_NEW_INVITATION = 0xFFFFFFFF;
// Fills the whole byte, so keep it in an unsigned type: stored in a signed char it turns into -1
// and no longer equals 255.
constexpr BYTE EXCHANGE_STATE_NEW = 0xFF;
constexpr DWORD EXCHANGE_FLAG_NO_SOFTWARE = 0x01;

// One exchange match (reply 571).
struct tagSocietyExchangeInfo {
  DWORD dwExchangeID;
  DWORD dwInviteSocietyID;
  DWORD dwInvitedSocietyID;
  BYTE cbMatchDay;
  BYTE cbPlayerCount;
  BYTE cbGameRule;
  DWORD dwFlags;
  BYTE cbState;
  DWORD dwMatchID;
  // The results stand before the players here, at offset 24, while tagInstituteInfo has them
  // after. The same index selects a board's result and its two players.
  BYTE cbResult[EXCHANGE_BOARD_COUNT];
  WCHAR szInvitePlayer[EXCHANGE_BOARD_COUNT][SOCIETY_NAME_LENGTH];
  WCHAR szInvitedPlayer[EXCHANGE_BOARD_COUNT][SOCIETY_NAME_LENGTH];
};
static_assert(sizeof(tagSocietyExchangeInfo) == 384);

struct tagSocietyMine {
  // The plain society record comes first and whole, so the leading 248 bytes can be read as a
  // tagSocietyInfo; the notice follows at 248 and the role at 504.
  tagSocietyInfo SocietyInfo;
  WCHAR szNotice[SOCIETY_NOTICE_LENGTH];
  BYTE cbSocietyRole;
  DWORD dwMergeSocietyID;
};
static_assert(sizeof(tagSocietyMine) == 509);

struct tagSocietyLogo {
  DWORD dwSocietyID;
  DWORD dwLogoID;
  BYTE cbLogoData[CUSTOM_LOGO_BYTES];
};
static_assert(sizeof(tagSocietyLogo) == 9224);

struct tagSocietyLogoUploaded {
  // Puts the logo ID at offset 2; without this word the reply would be read two bytes off.
  WORD wReserved;
  DWORD dwLogoID;
};
static_assert(sizeof(tagSocietyLogoUploaded) == 6);

// A custom logo kept by the society window.
struct tagCustomLogoInfo {
  // Stands in front of the picture, which makes the struct 4 bytes larger than the picture alone.
  DWORD dwSize;
  BYTE cbLogoData[CUSTOM_LOGO_BYTES];
};
static_assert(sizeof(tagCustomLogoInfo) == 9220);

// The cache file of one society's custom logo.
struct tagCustomLogoFile {
  // Kept next to the picture so that a reader can compare it with a society's current logo ID. Any
  // change to this struct also changes how files already on disk are read.
  DWORD dwLogoID;
  tagCustomLogoInfo LogoInfo;
};
static_assert(sizeof(tagCustomLogoFile) == 9224);

#pragma pack(pop)
