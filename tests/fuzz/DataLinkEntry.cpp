// The data link record of a project file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzEntry.h"
#include "datafeatures/DataLinkMG.h"

// Each token carries its own length through sv, so the two zero bytes of "\x00\x00"sv are a real
// token; only the empty {} ends the list.
extern const FuzzToken kDataLinkTokens[] = {"TSXG"sv, "\x01\x02\x00\x00"sv, "\x03"sv, "\xFF\xFF"sv, "\x01\x08\x00\x00"sv,
    "\x00\x00"sv, "\x02"sv, "\x05"sv, "\x00\x00\x00\x00\x00\x00\x00\x00"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "data link record: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzLoadDataLinks(const std::uint8_t* data, std::size_t size) {
  CDataLinkMG links;
  const int used = links.Load(data, static_cast<UINT>(size));
  // The cast keeps the comparison signed: a negative result against an unsigned size would turn
  // huge and count as an overrun instead of a refusal.
  if (used > static_cast<int>(size)) Fail("more bytes used than given");
  if (used <= 0) {
    const tagDataLinkBlock zero{};
    // The table was freshly made, so a refusal must leave every byte zero, with nothing half
    // loaded.
    if (std::memcmp(links.GetSettings(), &zero, sizeof(zero)) != 0) Fail("a refused record changed the table");
    return;
  }
  BYTE saved[CDataLinkMG::kRecordSize];
  const int written = links.Save(saved, sizeof(saved));
  if (written == 0) return;  // switched off or no link in use: not stored
  CDataLinkMG again;
  if (again.Load(saved, static_cast<UINT>(written)) != written) Fail("the saved record loads differently");
  // This compares the settings blocks in memory rather than a second save, so a field that Save
  // leaves out shows up as a difference.
  if (std::memcmp(again.GetSettings(), links.GetSettings(), sizeof(tagDataLinkBlock)) != 0) {
    Fail("the saved record does not round-trip");
  }
}
