// For work whose cost could follow outside input (a point billions of pixels away): run it in
// a child whose address space may grow by a fixed budget only, so that work which grows with
// the input fails there at once, by its allocation, instead of slowly taking the machine's
// memory or being judged by a clock. A limit on processor time ends a child that loops
// without allocating.
//
// The child is gtest's death-test child in the threadsafe style (the test program started
// again for the current test), so it inherits no lock another thread held:
//
//   bounded_memory::ExpectBounded(1 << 30, [&] { ...; return everythingAsExpected; });
//
// The body returns true when what it saw was right; it writes what was wrong to stderr,
// which the failure shows. Under AddressSanitizer the child holds back little of what it
// frees (256 MiB by default, for its checks of use after free), so that the budget counts
// what the work keeps.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace bounded_memory {

// The address space in use now, in bytes (under AddressSanitizer mostly its reserved shadow).
inline std::size_t AddressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long long pages = 0;
  const int read = std::fscanf(statm, "%llu", &pages);
  std::fclose(statm);
  return read == 1 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// From here on the process may map `budget` more bytes and spend `seconds` more of processor
// time at most.
inline void LimitGrowth(std::size_t budget, rlim_t seconds) {
  const rlim_t space = static_cast<rlim_t>(AddressSpaceInUse() + budget);
  const rlimit memory{space, space};
  setrlimit(RLIMIT_AS, &memory);
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const rlimit processor{static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + seconds, RLIM_INFINITY};
  setrlimit(RLIMIT_CPU, &processor);
}

// Processor time for a bounded piece: minutes, where the work takes milliseconds.
constexpr rlim_t kGenerousSeconds = 300;

template <typename Body>
[[noreturn]] void RunLimited(std::size_t budget, Body& body) {
  LimitGrowth(budget, kGenerousSeconds);
  const bool right = body();
  std::fflush(stderr);
  std::_Exit(right ? 0 : 3);
}

// Expects `body` (returning whether what it saw was right) to end well within the budget.
template <typename Body>
void ExpectBounded(std::size_t budget, Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#if defined(__SANITIZE_ADDRESS__)
  const char* existing = std::getenv("ASAN_OPTIONS");
  const std::string saved = existing ? existing : "";
  ::setenv("ASAN_OPTIONS", (saved + ":quarantine_size_mb=16").c_str(), 1);
#endif
  EXPECT_EXIT(RunLimited(budget, body), ::testing::ExitedWithCode(0), "");
#if defined(__SANITIZE_ADDRESS__)
  if (existing) ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else ::unsetenv("ASAN_OPTIONS");
#endif
}

}  // namespace bounded_memory
