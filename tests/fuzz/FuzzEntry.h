// The loaders of outside input as the fuzz programs reach them: one function over a byte
// buffer per loader, listed in Entries.cpp. The buffer has exactly `size` bytes and no
// terminating zero, so a read past it is caught by AddressSanitizer. An entry may also check
// its loader's own promises and abort when one is broken.
#pragma once

#include <cstddef>
#include <cstdint>

using FuzzFunction = void (*)(const std::uint8_t* data, std::size_t size);

struct FuzzEntry {
  // Also the seed corpus folder: tests/fuzz/corpus/<name>/.
  const char* name;
  FuzzFunction run;
  // Byte strings the mutator inserts (keywords, delimiters, magic numbers); a null-ended
  // list, or null.
  const char* const* tokens;
};

extern const FuzzEntry kFuzzEntries[];
extern const std::size_t kFuzzEntryCount;

const FuzzEntry* FindFuzzEntry(const char* name);
