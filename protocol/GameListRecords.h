#pragma once
// Records of the game list (logon-server main command 2), packed
// little-endian; texts are UTF-16 arrays, NUL-terminated within the array.

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_SERVER_LIST = 2;

// Requests.
constexpr WORD SUB_GP_GET_LIST = 1;           // no data
constexpr WORD SUB_GP_GET_SERVER = 2;         // kind ids, WORD each
constexpr WORD SUB_GP_GET_ONLINE = 3;         // WORD count, server ids

// Replies.
constexpr WORD SUB_GP_LIST_TYPE = 100;
constexpr WORD SUB_GP_LIST_KIND = 101;
constexpr WORD SUB_GP_LIST_NODE = 102;
constexpr WORD SUB_GP_LIST_PAGE = 103;
constexpr WORD SUB_GP_LIST_SERVER = 104;
constexpr WORD SUB_GP_SERVER_ENTRY = 105;     // WORD, DWORD
constexpr WORD SUB_GP_LIST_FINISH = 200;
constexpr WORD SUB_GP_SERVER_FINISH = 201;    // kind ids
constexpr WORD SUB_GR_KIND_ONLINE = 300;      // WORD count, {WORD kind, DWORD online}
constexpr WORD SUB_GR_SERVER_ONLINE = 301;    // WORD count, {WORD server, DWORD online}

constexpr int LEN_TYPE = 32;
constexpr int LEN_KIND = 32;
constexpr int LEN_NODE = 32;
constexpr int LEN_PAGE = 32;
constexpr int LEN_SERVER = 32;
constexpr int LEN_PROCESS = 32;
constexpr int LEN_SERVER_ADDR = 32;

// At most this many kinds in one server request and servers in one
// online-count request.
constexpr int MAX_KIND_REQUEST = 128;
constexpr int MAX_ONLINE_REQUEST = 1024;

#pragma pack(push, 1)

struct tagGameType {
  WORD wJoinID;    // parent type, 0 at the top
  WORD wSortID;
  WORD wTypeID;
  WCHAR szTypeName[LEN_TYPE];
};

struct tagGameKind {
  WORD wTypeID;
  WORD wJoinID;    // parent kind, 0 under the type
  WORD wSortID;
  WORD wKindID;
  WORD wKindValue;  // passed along, not interpreted
  DWORD dwOnLineCount;
  DWORD dwFullCount;
  WCHAR szKindName[LEN_KIND];
  WCHAR szProcessName[LEN_PROCESS];
};

struct tagGameNode {
  WORD wKindID;
  WORD wJoinID;
  WORD wSortID;
  WORD wNodeID;
  WCHAR szNodeName[LEN_NODE];
};

struct tagGamePage {
  WORD wPageID;
  WORD wKindID;
  WORD wNodeID;
  WORD wSortID;
  WORD wPageValue;  // passed along, not interpreted
  WCHAR szDisplayName[LEN_PAGE];
};

struct tagGameServer {
  WORD wKindID;
  WORD wServerValue;  // passed along, not interpreted
  WORD wSortID;
  WORD wServerID;
  WORD wServerKind;   // passed along, not interpreted
  WORD wServerPort;
  DWORD dwOnLineCount;
  DWORD dwFullCount;
  WCHAR szServerAddr[LEN_SERVER_ADDR];
  WCHAR szServerName[LEN_SERVER];
};

// One entry of replies 300 and 301.
struct tagOnLineCountInfo {
  WORD wItemID;
  DWORD dwOnLineCount;
};

#pragma pack(pop)

static_assert(sizeof(tagGameType) == 70);
static_assert(sizeof(tagGameKind) == 146);
static_assert(sizeof(tagGameNode) == 72);
static_assert(sizeof(tagGamePage) == 74);
static_assert(sizeof(tagGameServer) == 148);
static_assert(sizeof(tagOnLineCountInfo) == 6);
