#!/usr/bin/env bash
# Screenshots of the main menu's daily panel in Turkish and English at 1280x720 and 844x390: available,
# counting down, checking and offline, against tests/net/time_server.py with certificates made here.
# Usage: scripts/daily-screenshots.sh OUTPUT_FOLDER (after a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?usage: $0 OUTPUT_FOLDER}")
mkdir -p "$out"
game=build/release/app/vornhal
store=build/release/app/vornhal-store
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/ca.key" \
  -out "$work/ca.pem" -days 30 -subj "/CN=Vornhal Screenshot CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/server.key" \
  -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' > "$work/server.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
  -out "$work/server.pem" -days 30 -extfile "$work/server.ext" 2>/dev/null

# start_server MODE: prints the port once it listens.
start_server() {
  local log="$work/server-$1.log"
  /usr/bin/python3 tests/net/time_server.py --answer-file "$work/answer" --mode "$1" \
    --cert "$work/server.pem" --key "$work/server.key" > "$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    if grep -q '^listening ' "$log"; then sed -n 's/^listening //p' "$log"; return; fi
    sleep 0.05
  done
  echo "the time server did not start" >&2; exit 1
}
normal=$(start_server normal)
slow=$(start_server slow)
down=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# run LANGUAGE SCRIPT [WINDOW]: headless without a window size, else a window of that size.
run() {
  local lang=$1 text=$2 size=${3:-}
  printf '%s\n' "$text" > "$work/script.txt"
  if [ -z "$size" ]; then
    "$game" --headless --data-dir "$work/data-$lang" --device-language "$lang" --script "$work/script.txt" >/dev/null
  else
    scripts/with-display.sh "$game" --window "$size" --data-dir "$work/data-$lang" --device-language "$lang" \
      --script "$work/script.txt" >/dev/null
  fi
}
url() { printf 'https://127.0.0.1:%s/time' "$1"; }
shoot="menu DailyMenu
daily check
wait 1"

for lang in tr en; do
  printf '2026-05-01/12:00:00\n' > "$work/answer"
  run "$lang" "setting NetCaFile $work/ca.pem
setting TimeUrl $(url "$normal")"
  # The consent answered and the game rated, as the play suite starts, so neither covers the panel.
  "$store" "$work/data-$lang/platform.db" set AdConsent int 1 >/dev/null
  "$store" "$work/data-$lang/save.db" set Rated int 1 >/dev/null
  run "$lang" "menu DailyMenu
daily check"
  for size in 1280x720 844x390; do
    printf '2026-05-01/18:00:00\n' > "$work/answer"
    run "$lang" "$shoot
screenshot $out/daily-countdown-$lang-$size.png" "$size"
    printf '2026-05-02/08:00:00\n' > "$work/answer"
    run "$lang" "$shoot
screenshot $out/daily-available-$lang-$size.png" "$size"
    run "$lang" "setting TimeUrl $(url "$slow")"
    run "$lang" "menu DailyMenu
wait 1
screenshot $out/daily-checking-$lang-$size.png" "$size"
    run "$lang" "setting TimeUrl $(url "$down")"
    run "$lang" "$shoot
screenshot $out/daily-offline-$lang-$size.png" "$size"
    run "$lang" "setting TimeUrl $(url "$normal")"
  done
done
ls "$out"
