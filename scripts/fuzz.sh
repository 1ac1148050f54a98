#!/usr/bin/env bash
# Fuzzes one of the game's loaders for a bounded time:  scripts/fuzz.sh TARGET SECONDS [WORKERS]
#   TARGET   obstacle_catalogue | demo_course | service_settings | leaderboard_file | course_save
#   SECONDS  how long the fuzzer runs (a whole number above 0)
#   WORKERS  fuzzing processes at once, 1 (default) or 2
# Configures and builds the fuzz preset when needed, fuzzes a scratch copy of tests/fuzz/corpus/TARGET
# (the committed corpus grows only by hand) and keeps the run under build/fuzz/runs/TARGET-<time>/:
# fuzz.log, corpus/ (what the run added) and crash-*/timeout-*/oom-* inputs. Ends with a summary, and
# exits 1 when the run found anything.
# Environment: FUZZ_MAX_LEN (longest input tried, default 16384), FUZZ_STACK_KB (the fuzzing processes'
# stack, default 1024: phones give the game far less than a desktop's 8 MiB, and a small stack finds
# unbounded recursion with short inputs), FUZZ_ARGS (more libFuzzer flags).
set -euo pipefail
cd "$(dirname "$0")/.."

targets="obstacle_catalogue demo_course service_settings leaderboard_file course_save"
usage() {
    echo "usage: scripts/fuzz.sh TARGET SECONDS [WORKERS]   (TARGET: ${targets// / | }; WORKERS: 1 or 2)" >&2
    exit 2
}
[[ $# -ge 2 && $# -le 3 ]] || usage
target=$1
seconds=$2
workers=${3:-1}
[[ " $targets " == *" $target "* ]] || usage
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || usage
[[ $workers == 1 || $workers == 2 ]] || usage

# The fuzz preset needs clang and its sanitizer and fuzzer runtimes on top of scripts/setup.sh's packages.
bash scripts/setup.sh
missing=()
for p in clang libclang-rt-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "fuzz: installing ${missing[*]}"
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

if [[ ! -f build/fuzz/build.ninja ]]; then
    cmake --preset fuzz >/dev/null
fi
cmake --build --preset fuzz -j 3 --target "fuzz_$target" >/dev/null

run="build/fuzz/runs/$target-$(date -u +%Y%m%dT%H%M%S)-$$"
mkdir -p "$run/corpus"
cp -R "tests/fuzz/corpus/$target/." "$run/corpus/"
seeds=$(find "$run/corpus" -type f | wc -l)

# Fork mode keeps fuzzing past a crash, so one run can find more than one fault; every crashing input
# is kept in the run folder.
status=0
ulimit -s "${FUZZ_STACK_KB:-1024}"
"build/fuzz/fuzz/fuzz_$target" "$run/corpus" \
    -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len="${FUZZ_MAX_LEN:-16384}" \
    -dict=fuzz/json.dict -artifact_prefix="$run/" -print_final_stats=1 ${FUZZ_ARGS:-} \
    >"$run/fuzz.log" 2>&1 || status=$?

# Fork mode's progress lines: "#EXECS: cov: C ft: F corp: N exec/s E oom/timeout/crash: O/T/X ...".
last=$(grep -E '^#[0-9]+: cov: ' "$run/fuzz.log" | tail -n 1 || true)
crashes=$(find "$run" -maxdepth 1 -name 'crash-*' | wc -l)
timeouts=$(find "$run" -maxdepth 1 -name 'timeout-*' | wc -l)
ooms=$(find "$run" -maxdepth 1 -name 'oom-*' | wc -l)
corpus=$(find "$run/corpus" -type f | wc -l)
echo "fuzz $target: ${seconds} s, $workers worker(s), stack $(ulimit -s) KiB, exit status $status"
if [[ -n $last ]]; then
    echo "  execs:    $(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
    echo "  coverage: cov $(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$last"), ft $(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$last")"
    execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    elapsed=$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$last")
    echo "  speed:    $((execs / (elapsed > 0 ? elapsed : 1))) exec/s on average over ${elapsed} s"
else
    echo "  no progress line in $run/fuzz.log; see its end:"
    tail -n 20 "$run/fuzz.log" | sed 's/^/    /'
fi
echo "  corpus:   $seeds seeds -> $corpus inputs"
echo "  found:    $crashes crash(es), $timeouts timeout(s), $ooms out-of-memory"
for f in $(find "$run" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort); do
    echo "    $f"
done
echo "  run kept in $run"
# Anything found fails the run, so a caller can tell.
[[ $((crashes + timeouts + ooms)) -eq 0 ]]
