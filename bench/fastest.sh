# Sourced by the ratio scripts. On a shared machine the slower repetitions
# measure the neighbours, not the code, so each benchmark counts by its fastest.
# The repetitions of all the program's benchmarks run in a random interleaving:
# run one benchmark after the other and a busy spell of the machine falls on
# one side of a pair only.
#   fastest_of REPETITIONS PROGRAM [ARGS...]
# runs a Google Benchmark program and prints one line per benchmark:
# its name, its fastest real time and the time's unit. Fails when a benchmark
# reported an error (a floor that no longer gives the calculator's texts).
fastest_of() {
  local repetitions=$1
  shift
  "$@" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_format=csv 2>/dev/null | awk -F, '
    $1 ~ /^"BM_[A-Za-z]+(\/real_time)?"$/ {
      name = $1; gsub(/"/, "", name); sub(/\/real_time$/, "", name)
      if ($9 == "true") { print name ": " $10 > "/dev/stderr"; failed = 1; next }
      if (!(name in best) || $3 + 0 < best[name]) { best[name] = $3 + 0; unit[name] = $5 }
    }
    END {
      for (name in best) print name, best[name], unit[name]
      exit failed
    }'
}
