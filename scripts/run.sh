#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a
# configured logon server (KESTRIMO_LOGON_SERVER=host:port) it starts the
# loopback servers with two local demo accounts and points the program at
# them; the servers stop when the program exits.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIMO_TESTS=ON -DKESTRIMO_BENCH=OFF >/dev/null
targets=(hallmoor)
if [[ -z "${KESTRIMO_LOGON_SERVER:-}" ]]; then
  targets+=(kestrimo-peer)
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

if [[ -n "${KESTRIMO_LOGON_SERVER:-}" ]]; then
  exec "$build/bin/hallmoor" "$@"
fi

settings="${KESTRIMO_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/kestrimo}"
mkdir -p "$settings"
accounts="$settings/demo-accounts.txt"
peer="$build/bin/kestrimo-peer"
logon_port="${KESTRIMO_DEMO_LOGON_PORT:-8300}"
room_port="${KESTRIMO_DEMO_ROOM_PORT:-8301}"

# The demo passwords are settings (environment) with these defaults.
password1="${KESTRIMO_DEMO_PASSWORD1:-demo1234}"
password2="${KESTRIMO_DEMO_PASSWORD2:-demo5678}"
if [[ ! -s "$accounts" ]]; then
  # Local demo accounts only: the peer keeps digests, the passwords are
  # shown here once so that they can be used.
  printf '%s\n' "$password1" | "$peer" add-account "$accounts" demo1 "Demo One"
  printf '%s\n' "$password2" | "$peer" add-account "$accounts" demo2 "Demo Two"
  echo "Local demo accounts created (shown once, only because they are local demo accounts):"
  echo "  account demo1, password $password1"
  echo "  account demo2, password $password2"
else
  echo "Local demo accounts: demo1 and demo2 (created earlier in $accounts)."
fi

"$peer" serve "$accounts" "$logon_port" "$room_port" &
peer_pid=$!
trap 'kill "$peer_pid" 2>/dev/null || true; wait "$peer_pid" 2>/dev/null || true' EXIT
export KESTRIMO_LOGON_SERVER="127.0.0.1:$logon_port"
"$build/bin/hallmoor" "$@"
