#!/bin/sh
# Prints who includes whom among the top folders, the lobby's folders and
# the platform folders, and fails on an include that goes up a layer, on a
# cycle among the platform folders, and on protocol/ taking more than
# containers and fixed-width types.
#
#   scripts/include-matrix.sh [SOURCE_DIR]
set -eu

cd "${1:-$(dirname "$0")/..}"

# "FILE INCLUDED" for every quoted include of the source tree.
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
grep -rHo --include='*.h' --include='*.cpp' --include='*.c' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/[^"]*"' \
    bench containers game image lobby platform protocol rules service sound tests tools |
  sed 's/^\([^:]*\):.*"\(.*\)"$/\1 \2/' | LC_ALL=C sort >"$edges"

awk '
# A folder includes only folders of a lower layer; the folders of one layer
# do not include each other.
BEGIN {
  layer["platform"] = 0
  layer["containers"] = 1
  # The wire records sit beneath the rules, which keep their moves in them.
  layer["protocol"] = 2
  layer["rules"] = 3; layer["sound"] = 3; layer["image"] = 3
  layer["game"] = 4
  layer["lobby"] = 5; layer["service"] = 5
  layer["tests"] = 6; layer["tools"] = 6
  # The benchmarks build on the fixtures of the tests.
  layer["bench"] = 7
  # Inside the lobby: the shell, the room, the services, the base.
  lobby["shell"] = 3; lobby["room"] = 2; lobby["services"] = 1; lobby["base"] = 0
  # What protocol/ takes from below besides containers/: the fixed-width
  # types, and the status and score blocks of the user manager: its own
  # interface passes them, and the room connection carries them as they
  # are (the stand-ins do not include protocol/).
  wire["platform/win32/WinTypes.h"] = 1
  wire["platform/rosterly/UserStateRecords.h"] = 1
  bad = 0
}
{
  split($1, from, "/"); split($2, to, "/")
  if (!(to[1] in layer)) next
  if (!(from[1] in layer)) { print "unknown folder: " $1; bad = 1; next }
  if (from[1] != to[1]) {
    top[from[1] " " to[1]]++
    if (layer[to[1]] >= layer[from[1]]) { print "upward: " $1 " includes " $2; bad = 1 }
  }
  if (from[1] == "protocol" && to[1] != "protocol" && to[1] != "containers" && !($2 in wire)) {
    print "protocol/ takes more than the wire: " $1 " includes " $2; bad = 1
  }
  if (from[1] == "lobby" && to[1] == "lobby" && from[2] != to[2]) {
    lobby_edge[from[2] " " to[2]]++
    if (!(from[2] in lobby) || !(to[2] in lobby)) { print "unknown lobby folder: " $1 " includes " $2; bad = 1 }
    else if (lobby[to[2]] >= lobby[from[2]]) { print "upward: " $1 " includes " $2; bad = 1 }
  }
  if (from[1] == "platform" && to[1] == "platform" && from[2] != to[2]) {
    sub_edge[from[2] " " to[2]]++
    out[from[2]] = out[from[2]] " " to[2]
    node[from[2]] = 1; node[to[2]] = 1
  }
}
function show(title, counts,    key, n, keys, i, j, t, pair) {
  print title
  n = 0
  for (key in counts) keys[++n] = key
  for (i = 2; i <= n; i++) { t = keys[i]; for (j = i - 1; j >= 1 && keys[j] > t; j--) keys[j + 1] = keys[j]; keys[j + 1] = t }
  for (i = 1; i <= n; i++) { split(keys[i], pair, " "); printf "  %-12s -> %-12s %5d\n", pair[1], pair[2], counts[keys[i]] }
}
# Depth-first search; a folder met again while still on the path closes a
# cycle.
function visit(folder, path,    next_list, count, i) {
  if (state[folder] == 2) return
  if (state[folder] == 1) { print "platform cycle:" path " " folder; bad = 1; return }
  state[folder] = 1
  count = split(out[folder], next_list, " ")
  for (i = 1; i <= count; i++) visit(next_list[i], path " " folder)
  state[folder] = 2
}
END {
  show("top folders (includer -> included, includes):", top)
  show("lobby folders:", lobby_edge)
  show("platform folders:", sub_edge)
  for (folder in node) visit(folder, "")
  exit bad
}' "$edges"
