// The benches set two ways of doing the same work side by side in one iteration; each way's
// time is summed from the calls it makes.
#pragma once

#include <chrono>

namespace bench {

// Seconds spent in one call.
template <typename Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
