// The loaders of outside input as the fuzz programs reach them: one function over a byte
// buffer per loader, listed in Entries.cpp. The buffer has exactly `size` bytes and no
// terminating zero, so a read past it is caught by AddressSanitizer. An entry may also check
// its loader's own promises and abort when one is broken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A token is a byte string with its own length, so it may hold zero bytes ("\x00\x01"sv).
using FuzzToken = std::string_view;
using namespace std::string_view_literals;

using FuzzFunction = void (*)(const std::uint8_t* data, std::size_t size);

struct FuzzEntry {
  // Also the seed corpus folder: tests/fuzz/corpus/<name>/.
  const char* name;
  FuzzFunction run;
  // Byte strings the mutator inserts (keywords, delimiters, magic numbers); a list ended by
  // an empty token, or null.
  const FuzzToken* tokens;
};

extern const FuzzEntry kFuzzEntries[];
extern const std::size_t kFuzzEntryCount;

const FuzzEntry* FindFuzzEntry(const char* name);
