#!/usr/bin/env bash
# Runs every fuzz target in the given folder of programs for the given seconds, each from a
# copy of its seed corpus so that the inputs the fuzzer adds never land in the tree. An input
# that breaks a target is kept in fuzz/regressions/<target>/, which `make test` replays.
set -uo pipefail
bin=$(realpath "$1")
seconds=$2
cd "$(dirname "$0")"

failed=()
for source in *.cpp; do
  name=${source%.cpp}
  work=$(mktemp -d)
  mkdir -p "regressions/$name"
  cp "corpus/$name"/* "$work/"
  # A hang of ten seconds on one input is a fault, not a slow machine.
  if "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="regressions/$name/" "$work" >"$work.log" 2>&1; then
    echo "$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work.log")"
  else
    echo "$name: FAILED; the input is in fuzz/regressions/$name/ (make test replays it once $name is"
    echo "  listed in kTargetsWithKeptInputs, tests/fuzz/replay_test.cpp)"
    # What broke first (a property, a sanitizer's report), then how the run ended.
    grep -m 1 -E 'property broken|ERROR: |runtime error' "$work.log"
    tail -n 40 "$work.log"
    failed+=("$name")
  fi
  rm -rf "$work" "$work.log"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
