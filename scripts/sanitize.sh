#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of their own (build-asan) and runs them once: any memory error,
# leak or undefined behaviour fails the test that met it. Kept apart from the
# test command, which it would double in time. Extra arguments go to ctest
# (e.g. -R Storage).
set -euo pipefail
cd "$(dirname "$0")/.."
# The flags reach only the first configuration of build-asan (CMake takes
# them from the environment then), so this folder keeps them.
CXXFLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  LDFLAGS="-fsanitize=address,undefined" BUILD_DIR=build-asan bash scripts/build.sh
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 900 "$@"
