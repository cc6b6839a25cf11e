#!/usr/bin/env bash
# Every benchmark of `make bench`, one after the other, with its figures on standard output.
# The door binary is the one built beside them (Release).
set -euo pipefail
bin="${1:?usage: run_all.sh BENCH-BIN-DIR}"
echo "== machine: $(nproc) processors, $(uname -sr)"
echo "== logic_bench"
"$bin/logic_bench" --benchmark_min_time=0.2s 2>/dev/null || "$bin/logic_bench"
echo "== idle_cpu (10 s)"
"$bin/idle_cpu" 10
echo "== output_bench"
"$bin/output_bench"
echo "== keys_bench"
"$bin/keys_bench"
echo "== nodes_bench (10 s a node count)"
"$bin/nodes_bench" 10
