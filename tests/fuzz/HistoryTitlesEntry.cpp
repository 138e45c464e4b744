// The extra titles node section of a project file.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/HistoryTitleExtraMG.h"

// Loads the input over a table that already holds one entry, then checks the bytes used and the
// entry limit. After a key change and a dropped pending entry, the table must save to bytes that
// load in full and save again identically.
extern const FuzzToken kHistoryTitlesTokens[] = {"\x00\x02\x00\x00"sv, "\xFF\x01\x00\x00"sv, "\xFF\xFF\xFF\xFF"sv,
                                                   "\x01\x00\x00\x00"sv,
    "\x00\x00\x00\x00"sv, "\x24\x00\x00\x00"sv, "\x14\x00\x00\x00"sv, "\xFF\xFF\xFF\x7F"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "extra titles: %s\n", what);
  std::abort();
}

Bytes Saved(CHistoryTitleExtraMG& titles) {
  const int size = titles.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  // A size of 0 is a valid empty section and skips the second call.
  if (size < 0 || (size > 0 && titles.Save(bytes.data(), static_cast<UINT>(size)) != size)) {
    Fail("a save gave other sizes");
  }
  return bytes;
}

}  // namespace

void FuzzLoadHistoryTitles(const std::uint8_t* data, std::size_t size) {
  const UINT length = static_cast<UINT>(size);
  CHistoryTitleExtraMG titles(nullptr);
  CHistoryTitleExtraMG::HisTitleExtraNode entry;
  entry.key = 1;
  entry.port = 0;
  titles.AddEntry(entry);
  const int used = titles.Load(data, length);
  // A result of 0 passes too, so whatever the table holds after it still goes through the round
  // trip.
  if (used < 0 || used > static_cast<int>(length)) Fail("more bytes used than given");
  if (titles.GetEntries().size() > CHistoryTitleExtraMG::kMaxEntries) Fail("more entries than the limit");
  // Both calls come before the first save, so the round trip covers the state they leave.
  titles.SetCurrentKey(5);
  titles.DropPendingEntry();

  const Bytes saved = Saved(titles);
  CHistoryTitleExtraMG again(nullptr);
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved section loads differently");
  }
  if (Saved(again) != saved) Fail("the saved section does not round-trip");
}
