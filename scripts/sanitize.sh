#!/usr/bin/env bash
# Builds and runs the unit, gl and ui suites under AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan/), then the test programs that run threads of ours under ThreadSanitizer
# (build-tsan/). Exits non-zero on any failure or sanitizer report.
#   scripts/sanitize.sh          both runs
#   scripts/sanitize.sh asan     only the first, scripts/sanitize.sh tsan only the second
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
which_runs=${1:-all}
jobs=$(nproc)

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
configure() { # build-dir, sanitizer option
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMARA_WERROR=ON \
    -DVELMARA_WITH_BENCHMARKS=OFF "-D$2=ON" "${launcher[@]}"
}

# The build runs programs of ours too (data generators, test discovery): they get the same rules.
root=$(pwd)
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"

if [ "$which_runs" = all ] || [ "$which_runs" = asan ]; then
  configure build-asan VELMARA_SANITIZE
  cmake --build build-asan -j "$jobs"
  ctest --test-dir build-asan -L '^(unit|gl|ui)$' --output-on-failure -j "$jobs"
fi

if [ "$which_runs" = all ] || [ "$which_runs" = tsan ]; then
  configure build-tsan VELMARA_TSAN
  mapfile -t thread_tests < <(grep -v '^$' build-tsan/thread-tests.txt)
  cmake --build build-tsan -j "$jobs" --target "${thread_tests[@]}"
  # Only the thread test programs are built: the others stand in ctest as "..._NOT_BUILT".
  ctest --test-dir build-tsan -LE e2e -E '_NOT_BUILT$' --output-on-failure -j "$jobs"
fi
