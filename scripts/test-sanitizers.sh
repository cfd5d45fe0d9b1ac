#!/usr/bin/env bash
# Builds the programs and the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan and runs the whole suite there; then builds the cancel and close-and-reopen tests
# with ThreadSanitizer into build-tsan and runs those cases. A sanitizer report ends the test
# that met it with a failure, so any report fails the run. -O1 and line tables only keep the
# cold builds short. Run scripts/test.sh first (it installs what the build needs).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
configure() {   # folder sanitizers
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DDORVANE_SANITIZE="$2" >/dev/null
}

configure "${ASAN_BUILD_DIR:-build-asan}" address,undefined
cmake --build "${ASAN_BUILD_DIR:-build-asan}" -j"$JOBS"
(cd "${ASAN_BUILD_DIR:-build-asan}" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 1800 -j"$JOBS")

configure "${TSAN_BUILD_DIR:-build-tsan}" thread
cmake --build "${TSAN_BUILD_DIR:-build-tsan}" -j"$JOBS" --target dataaccess_odbc workbench_odbc
(cd "${TSAN_BUILD_DIR:-build-tsan}" && GTEST_FILTER='*Cancel*:*Stop*' QT_QPA_PLATFORM=offscreen \
  ctest -R '^(dataaccess_odbc|workbench_odbc)$' --output-on-failure --timeout 1800)
