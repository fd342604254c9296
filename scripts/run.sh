#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a
# configured logon server (KESTRIMO_LOGON_SERVER=host:port) it starts the
# loopback service with two local demo accounts and points the program at
# it; the service stops when the program exits.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIMO_TESTS=ON -DKESTRIMO_BENCH=OFF >/dev/null
targets=(hallmoor)
if [[ -z "${KESTRIMO_LOGON_SERVER:-}" ]]; then
  targets+=(kestrimo-service)
fi
cmake --build "$build" --parallel "${KESTRIMO_JOBS:-$(nproc)}" --target "${targets[@]}"

if [[ -n "${KESTRIMO_LOGON_SERVER:-}" ]]; then
  exec "$build/bin/hallmoor" "$@"
fi

# The service keeps its state (one database file) in its data folder.
data="${KESTRIMO_SERVICE_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kestrimo-service}"
service="$build/bin/kestrimo-service"
if ! (umask 077 && mkdir -p "$data") 2>/dev/null || [[ ! -w "$data" ]]; then
  echo "run.sh: cannot make or write the service's data folder $data;" >&2
  echo "  make it yourself, or set KESTRIMO_SERVICE_DIR to a folder you can write." >&2
  exit 1
fi
logon_port="${KESTRIMO_DEMO_LOGON_PORT:-8300}"
room_port="${KESTRIMO_DEMO_ROOM_PORT:-8301}"
web_port="${KESTRIMO_DEMO_WEB_PORT:-8299}"

# The demo passwords are settings (environment) with these defaults.
password1="${KESTRIMO_DEMO_PASSWORD1:-demo1234}"
password2="${KESTRIMO_DEMO_PASSWORD2:-demo5678}"
if [[ ! -s "$data/kestrimo-service.db" ]]; then
  # Local demo accounts only: the service keeps a slow hash of each, the
  # passwords are shown here once so that they can be used.
  printf '%s\n' "$password1" | "$service" add-account "$data" demo1 "Demo One"
  printf '%s\n' "$password2" | "$service" add-account "$data" demo2 "Demo Two"
  echo "Local demo accounts created (shown once, only because they are local demo accounts):"
  echo "  account demo1, password $password1"
  echo "  account demo2, password $password2"
else
  echo "Local demo accounts: demo1 and demo2 (created earlier in $data)."
fi

"$service" serve "$data" "$logon_port" "$room_port" "$web_port" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
export KESTRIMO_LOGON_SERVER="127.0.0.1:$logon_port"
export KESTRIMO_SERVER_LIST_HOST="http://127.0.0.1:$web_port"
# The web panes show the site of the service just started.
export KESTRIMO_SITE_ROOT="${KESTRIMO_SITE_ROOT:-http://127.0.0.1:$web_port}"
"$build/bin/hallmoor" "$@"
