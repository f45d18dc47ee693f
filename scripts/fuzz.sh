#!/bin/sh
# Runs the readers' fuzz harnesses (tests/fuzz/) for a given time each and
# keeps what they find.
#
#   scripts/fuzz.sh [-b BUILD] [-t SECONDS] [-j JOBS] [READER...]
#
# BUILD (default build-fuzz) is the fuzzing build; it is configured with
# clang-14 and -DVELMO_FUZZ=ON when missing, and brought up to date. Each
# READER (default: every harness) runs SECONDS (default 60) with JOBS
# (default 1) processes, starting from its seed corpus tests/fuzz/READER and
# the inputs kept by earlier runs. Per input: 10 s and 2048 MB at most.
# What a run keeps lies in BUILD/fuzz-runs/READER/: corpus/ (the inputs that
# reached new code), crash-*, leak-*, timeout-*, oom-* (the faults, to be
# fixed and then added to the seed corpus with a test) and fuzz-*.log.
# Prints per reader the coverage reached and the faults found; exits 1 when
# a fault was found.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=build-fuzz
seconds=60
jobs=1
while getopts b:t:j: opt; do
  case $opt in
    b) build=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $build in /*) ;; *) build=$root/$build ;; esac

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DVELMO_FUZZ=ON
fi
ninja -C "$build" -j "${VELMO_FUZZ_BUILD_JOBS:-3}" velmo_fuzz_harnesses

if [ $# -eq 0 ]; then
  set -- $(cd "$root/tests/fuzz" && for d in */; do [ "$d" = harness/ ] || printf '%s ' "${d%/}"; done)
fi

found=0
for reader in "$@"; do
  harness=$build/tests/fuzz/fuzz_$reader
  if [ ! -x "$harness" ]; then
    echo "$reader: no harness $harness" >&2
    exit 2
  fi
  out=$build/fuzz-runs/$reader
  mkdir -p "$out/corpus"
  log=$out/fuzz-$(date -u +%Y%m%dT%H%M%SZ).log
  before=$(ls "$out" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
  # libFuzzer's exit status is non-zero on a fault; the count below says so.
  parallel=
  [ "$jobs" -gt 1 ] && parallel="-jobs=$jobs -workers=$jobs"
  # shellcheck disable=SC2086
  (cd "$out" && "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
     $parallel -print_final_stats=1 -artifact_prefix="$out/" \
     "$out/corpus" "$root/tests/fuzz/$reader" >"$log" 2>&1) || true
  after=$(ls "$out" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
  cov=$(cat "$out"/fuzz-*.log 2>/dev/null | grep -o 'cov: [0-9]*' | sort -t' ' -k2 -n | tail -1)
  echo "$reader: ${seconds}s x $jobs, ${cov:-cov: ?}, corpus $(ls "$out/corpus" | wc -l), faults $((after - before)) new ($after kept)"
  [ "$after" -gt "$before" ] && found=1
done
exit $found
