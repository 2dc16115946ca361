// Instruction counts need an iteration count known in advance: with
// TESSALOOM_ITERATIONS set, a benchmark registered through this runs exactly
// that many iterations, once, so that bench/instructions.sh can take the
// difference of two runs under callgrind (which cancels the set-up).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace tessaloom::bench {

inline void fixed_iterations(benchmark::internal::Benchmark* benchmark) {
  if (const char* count = std::getenv("TESSALOOM_ITERATIONS"))
    benchmark->Iterations(std::strtoll(count, nullptr, 10));
}

}  // namespace tessaloom::bench

#define TESSALOOM_BENCHMARK(function) \
  BENCHMARK(function)->Apply(::tessaloom::bench::fixed_iterations)
