#!/usr/bin/env bash
# Runs the libFuzzer harnesses of the fuzz preset and prints one line of figures per harness.
#
#   fuzz/run-fuzzers.sh [HARNESS...]        each for FUZZ_SECONDS (default 60) seconds
#   FUZZ_RUNS=5000000 fuzz/run-fuzzers.sh   each until it has run that many inputs instead
#
# At most FUZZ_JOBS (default 4) harnesses run at once, one core each. Each harness grows its own corpus in
# build/fuzz/corpus/NAME from the seeds in fuzz/corpus/NAME, so later runs start where earlier ones ended;
# failing inputs go to build/fuzz/crashes/NAME and the whole output to build/fuzz/logs/NAME.log. A failing
# input is fixed and then kept in fuzz/regressions/NAME, which every `make test` replays.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/fuzz/fuzz"
out="$root/build/fuzz"
all=(content store store_file slot_records console saved_state time_answer stored_bindings building_storage)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")
seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:-}"
jobs="${FUZZ_JOBS:-4}"

# Long enough for each reader's inputs: a content file, a damaged page, a script.
max_len() {
  case "$1" in
    content) echo 16384 ;;
    store_file) echo 8192 ;;
    console) echo 4096 ;;
    *) echo 2048 ;;
  esac
}

run_one() {
  local name="$1"
  local exe="$bin/fuzz_$name"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe is missing (make fuzz builds it)" >&2
    return 1
  fi
  mkdir -p "$out/corpus/$name" "$out/crashes/$name" "$out/logs"
  local limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  local dict=()
  [ -f "$root/fuzz/dictionaries/$name.dict" ] && dict=(-dict="$root/fuzz/dictionaries/$name.dict")
  local started="$out/crashes/$name/.started"
  touch "$started"
  local start=$SECONDS status=0
  # A small quarantine keeps the memory of the long runs flat; use-after-free is still caught within it.
  ASAN_OPTIONS="quarantine_size_mb=64:malloc_context_size=20${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    "$exe" "${limit[@]}" "${dict[@]}" -max_len="$(max_len "$name")" -timeout=30 -rss_limit_mb=3072 \
      -print_final_stats=1 -artifact_prefix="$out/crashes/$name/" \
      "$out/corpus/$name" "$root/fuzz/corpus/$name" > "$out/logs/$name.log" 2>&1 || status=$?
  local failures
  failures=$(find "$out/crashes/$name" -type f ! -name .started -newer "$started" | wc -l)
  local executed rate edges
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$name.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/logs/$name.log" | tail -1)
  edges=$(grep -o 'cov: [0-9]*' "$out/logs/$name.log" | tail -1 | cut -d' ' -f2)
  printf '%-13s %10s runs %7s exec/s %7s edges %4s new failures %6ss%s\n' "$name" "${executed:-?}" "${rate:-?}" \
    "${edges:-?}" "$failures" $((SECONDS - start)) "$([ "$status" -ne 0 ] && echo "  FAILED: see $out/logs/$name.log")"
  return "$status"
}
export -f run_one max_len
export bin out root seconds runs

echo "fuzz: ${#harnesses[@]} harnesses, ${runs:+$runs runs}${runs:-$seconds s} each, $jobs at a time"
printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
