#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz: clang, ASan and UBSan) into
# build/fuzz and runs each of them for a while, several at once.
#
#   scripts/fuzz.sh [SECONDS]          every target SECONDS long (default 60),
#                                      from the corpus in tests/fuzz/corpus/<target>
#                                      and what earlier runs found (build/fuzz/corpus);
#                                      prints executions and corpus sizes
#   scripts/fuzz.sh --check [SECONDS]  what scripts/test.sh runs: every input of the
#                                      kept corpus once, then every target SECONDS
#                                      long (default 2) from a scratch corpus
#
# A target that finds a fault leaves the input in build/fuzz/crashes/ and the
# command fails. MIRABEAM_FUZZ_JOBS sets how many targets run at once.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}/fuzz
check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
seconds=${1:-$([ $check = 1 ] && echo 2 || echo 60)}
cores=$(nproc)
jobs=${MIRABEAM_FUZZ_JOBS:-$cores}

cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j"$cores" >/dev/null
targets=$(cd "$build" && ls fuzz_* | grep -v '\.' | sed 's/^fuzz_//' | sort)

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
crashes=$build/crashes
logs=$build/logs
[ $check = 1 ] && logs=$build/check-logs
mkdir -p "$crashes" "$logs"
scratch=
if [ $check = 1 ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
fi

# The longest input a target is given: 8 KB, and more where the parser keeps
# a larger buffer (the key server's output ring holds 64 KB: its inputs reach
# past it, so that the ring wraps and its refusal is reached).
max_len() {
    case $1 in
    key_server) echo 131072 ;;
    *) echo 8192 ;;
    esac
}

# run TARGET: replay (with --check) and fuzz one target; its log in logs/.
run() {
    local target=$1 seeds=$top/tests/fuzz/corpus/$1 work log=$logs/$1.log
    local binary=$build/fuzz_$1
    mkdir -p "$seeds"
    if [ $check = 1 ]; then
        work=$scratch/$target
        local inputs=("$seeds"/*)
        if [ -e "${inputs[0]}" ] && ! "$binary" "${inputs[@]}" >"$log.replay" 2>&1; then
            tail -n 30 "$log.replay" >&2
            echo "$target: an input of the corpus fails (log: $log.replay)"
            return 1
        fi
    else
        work=$build/corpus/$target
    fi
    mkdir -p "$work"
    if ! "$binary" -max_total_time="$seconds" -max_len="$(max_len "$target")" -print_final_stats=1 \
            -artifact_prefix="$crashes/$target-" "$work" "$seeds" >"$log" 2>&1; then
        tail -n 30 "$log" | grep -av '^#' >&2 || true
        echo "$target: FAULT FOUND (log: $log; input in $crashes/)"
        return 1
    fi
    local runs files bytes
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    files=$(find "$work" "$seeds" -type f | wc -l)
    bytes=$(find "$work" "$seeds" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
    printf '%-16s %10s executions in %s s, corpus %s files, %s bytes\n' \
        "$target" "$runs" "$seconds" "$files" "$bytes"
}
export -f run max_len
export top build check seconds crashes logs scratch

started=$(date +%s)
failed=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run {}' || failed=1
echo "fuzzing: $(echo $targets | wc -w) targets, $(( $(date +%s) - started )) s"
exit $failed
