// The GIF library record of a project file or of copied controls, loaded whole and merged.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/GifManagement.h"

// Loads the input into an empty library and follows it through a save, a second load and a merge.
// A refused record must leave the library empty; an accepted one must save to bytes that load in
// full and save again identically. A broken rule ends in Fail, whose abort stops the run.
extern const FuzzToken kGifLibraryTokens[] = {"\x1F\x00\x14\x10"sv, "\x14\x00\x00\x00"sv, "\x50\x00\x00\x00"sv,
                                                "\x01\x00\x00\x00"sv, "\xFF\xFF\xFF\xFF"sv, "GIF89a"sv,
    "\x00\x00\x00\x00"sv, "\x0C\x00\x00\x00"sv, "\x00\x01"sv, "GIF87a"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "GIF library record: %s\n", what);
  std::abort();
}

// The first call, without a buffer, gives the size; the second must return the same number. A size
// of zero or less yields no bytes.
Bytes Saved(CGifManagement& library) {
  const int size = library.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0 && library.Save(bytes.data(), static_cast<UINT>(size)) != size) Fail("a save gave other sizes");
  return bytes;
}

}  // namespace

void FuzzLoadGifLibrary(const std::uint8_t* data, std::size_t size) {
  CGifManagement library;
  const int used = library.Load(data, static_cast<UINT>(size));
  if (used > static_cast<int>(size)) Fail("more bytes used than given");
  if (used <= 0) {
    if (library.GetCount() != 0) Fail("a refused record changed the library");
    return;
  }
  const Bytes saved = Saved(library);
  CGifManagement again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved record loads differently");
  }
  // Compares two saves, not the input, because a load may use fewer bytes than it was given.
  if (Saved(again) != saved) Fail("the saved record does not round-trip");
  // Merging the record into a library that has all its entries adds none.
  const int count = again.GetCount();
  if (again.MergeLoad(data, static_cast<UINT>(size)) != used) Fail("merge and load read different sizes");
  if (again.GetCount() > count) Fail("merge added an entry the library had");
}
