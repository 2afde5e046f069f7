#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer and runs those of the threaded code:
# the PDF pipeline (its pages, and the print ports and spooler queues that get
# them), the DOS file service's held writes, reads and copies, and the
# terminal tests with their reader of the pseudo-terminal. Not PosixCups: its
# children, forked to be ended by a signal, hang under the sanitizer.
# Extra args go to ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" test
build="$here/build/tsan"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON -DQV_TESTS=ON \
  -DQV_WERROR="${QV_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target qv_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$here/tests/support/tsan.supp ${TSAN_OPTIONS:-}"
suites="Pdf[A-Za-z]*|PosixBufferedIo|PosixHeldWrites|PosixCopy|PosixFiles|PosixCupsQueues|PrintPort|Terminal[A-Za-z]*"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --no-tests=error -R "^($suites)\." "$@"
