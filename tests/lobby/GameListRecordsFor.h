/*
 * Builds whole list records from a few ids and counts, with fixed defaults for the rest, so a test
 * can state just what it is about. Each maker starts from a zeroed record, and Bytes turns the
 * result into the raw form that a reply carries.
 */
#pragma once
// Game-list records for the tests, built from the client's own layouts.

#include <cstring>
#include <string>
#include <vector>

#include "protocol/GameListRecords.h"

namespace gamelist {

// Pads the rest of the field with zeros. A text of chars letters or more fills the field and
// leaves no NUL at its end.
inline void Text(WCHAR* target, std::size_t chars, const std::u16string& text) {
  for (std::size_t i = 0; i < chars; ++i) target[i] = i < text.size() ? text[i] : 0;
}

// The record's own id comes first here and the parent's second, unlike the order of the fields.
inline tagGameType Type(WORD id, WORD join = 0, WORD sort = 0, const std::u16string& name = u"棋类") {
  tagGameType type{};
  type.wJoinID = join;
  type.wSortID = sort;
  type.wTypeID = id;
  Text(type.szTypeName, LEN_TYPE, name);
  return type;
}

inline tagGameKind Kind(WORD id, WORD type, WORD join = 0, DWORD online = 0, const std::u16string& name = u"五子棋",
                        const std::u16string& module = u"Stonewick", WORD sort = 0) {
  tagGameKind kind{};
  kind.wTypeID = type;
  kind.wJoinID = join;
  kind.wSortID = sort;
  kind.wKindID = id;
  kind.dwOnLineCount = online;
  kind.dwFullCount = 500;
  Text(kind.szKindName, LEN_KIND, name);
  Text(kind.szProcessName, LEN_PROCESS, module);
  return kind;
}

inline tagGamePage Page(WORD id, WORD kind, WORD node, const std::u16string& name = u"规则") {
  tagGamePage page{};
  page.wPageID = id;
  page.wKindID = kind;
  page.wNodeID = node;
  Text(page.szDisplayName, LEN_PAGE, name);
  return page;
}

inline tagGameServer Server(WORD id, WORD kind, DWORD online = 0, const std::u16string& name = u"一号房间", WORD sort = 0,
                            DWORD full = 500) {
  tagGameServer server{};
  server.wKindID = kind;
  server.wSortID = sort;
  server.wServerID = id;
  server.wServerPort = 8301;
  server.dwOnLineCount = online;
  server.dwFullCount = full;
  Text(server.szServerAddr, LEN_SERVER_ADDR, u"127.0.0.1");
  Text(server.szServerName, LEN_SERVER, name);
  return server;
}

// Copies the memory as it stands, so RECORD has to be a plain record without pointers or owning
// members.
template <class RECORD>
std::vector<BYTE> Bytes(const RECORD& record) {
  std::vector<BYTE> bytes(sizeof(RECORD));
  std::memcpy(bytes.data(), &record, sizeof(RECORD));
  return bytes;
}

}  // namespace gamelist
