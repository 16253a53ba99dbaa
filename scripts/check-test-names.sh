#!/usr/bin/env bash
# Every parameterised test has a readable name, the same in every build: no
# case named by its index alone, no parameter shown as the raw bytes of its
# object (which hold addresses).
#   check-test-names.sh TEST_PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
  listing="$("$program" --gtest_list_tests)"
  if grep -n -- '-byte object' <<<"$listing"; then
    echo "check-test-names: $(basename "$program"): a parameter shown as raw bytes (above)" >&2
    status=1
  fi
  if grep -nE '^  [0-9]+( |$)' <<<"$listing"; then
    echo "check-test-names: $(basename "$program"): a case named by its index (above)" >&2
    status=1
  fi
done
exit $status
