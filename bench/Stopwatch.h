// The benches set two ways of doing the same work side by side in one iteration; each way's
// time is summed from the calls it makes.
#pragma once

#include <time.h>

#include <chrono>

namespace bench {

// Seconds spent in one call.
template <typename Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same in processor time of the whole process (every thread it runs), which a machine
// shared with other work does not stretch as it stretches the clock on the wall.
template <typename Work>
double ProcessorSeconds(Work&& work) {
  auto now = [] {
    timespec at{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &at);
    return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) * 1e-9;
  };
  const double start = now();
  work();
  return now() - start;
}

}  // namespace bench
