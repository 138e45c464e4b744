// The libFuzzer program of one entry, named by TAVOLEX_FUZZ_ENTRY when it is built.
#include <cstdio>
#include <cstdlib>

#include "FuzzEntry.h"

namespace {

const FuzzEntry* g_entry = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  g_entry = FindFuzzEntry(TAVOLEX_FUZZ_ENTRY);
  if (g_entry) return 0;
  std::fprintf(stderr, "no fuzz entry named %s\n", TAVOLEX_FUZZ_ENTRY);
  std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_entry->run(data, size);
  return 0;
}
