#!/usr/bin/env bash
# Runs the core benchmarks and prints Recalc of changed texts (a seeded mix of
# keys, picks and new speeds) against both floors, measured in the same run:
# the rules' arithmetic with its stamina loop, and the tight floor
# (bench/tight_floor.h: the columns copied from a table for every speed, the
# other texts written into buffers); Recalc with nothing changed beside it;
# and the weapon comparison's 52 rows against one Recalc.
#   bench/ratio.sh [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fastest.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_calc >/dev/null
fastest_of "${1:-10}" build/bench/bench/bench_calc | sort | awk '
  { ns[$1] = $2; printf "%-14s %10.1f %s\n", $1, $2, $3 }
  END {
    printf "Recalc / floor ratio:       %.2f\n", ns["BM_Recalc"] / ns["BM_Floor"]
    printf "Recalc / tight floor ratio: %.2f (aim <= 2)\n", ns["BM_Recalc"] / ns["BM_TightFloor"]
    printf "Recalc, nothing changed / tight floor: %.2f\n", ns["BM_RecalcNoChange"] / ns["BM_TightFloor"]
    printf "Compare 52 rows (new speeds) / Recalc:  %.2f (aim < 10)\n", ns["BM_CompareWeaponsNewSpeeds"] / ns["BM_Recalc"]
    printf "Compare 52 rows (new stamina) / Recalc: %.2f (aim < 10)\n", ns["BM_CompareWeaponsNewStamina"] / ns["BM_Recalc"]
    printf "Compare 52 rows (damage key) / Recalc:  %.2f\n", ns["BM_CompareWeapons"] / ns["BM_Recalc"]
  }'
