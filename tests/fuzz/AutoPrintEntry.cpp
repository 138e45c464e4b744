// The automatic print section of a project file: the header, its count and size checked
// against each other and against the bytes given, and a round trip of what was read.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/AutoPrintMG.h"

// The zero bytes inside these tokens count, hence sv literals and not plain C strings.
extern const FuzzToken kAutoPrintTokens[] = {"KSPA"sv, "\x01\x00\x00\x00"sv, "\x80\x00\x00\x00"sv, "\x01\x00\x00\x02"sv,
    "\x00\x00\x00\x00"sv, "\x80\x01\x00\x00"sv, "\x00\xC2\x01\x00"sv, "\x02\x00\x00\x00"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "auto-print: %s\n", what);
  std::abort();
}

// The size query sizes the buffer, and the save must then fill it exactly.
Bytes Saved(CAutoPrintMG& table) {
  Bytes bytes(static_cast<std::size_t>(table.Save(nullptr, 0)));
  if (table.Save(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
    Fail("a save wrote another size than it asked for");
  }
  return bytes;
}

}  // namespace

void FuzzLoadAutoPrint(const std::uint8_t* data, std::size_t size) {
  CAutoPrintMG table(nullptr);
  // An entry under key 77 is put in before the load, so a refused section that clears or adds to
  // the table shows up below.
  CAutoPrintMG::tagAutoPrintNode mine;
  mine.key = 77;
  table.SetSet(mine.key, mine);
  const int used = table.Load(data, static_cast<UINT>(size));
  if (used < 0 || static_cast<std::size_t>(used) > size) Fail("more bytes used than given");
  if (used == 0) {
    if (!table.GetSet(77, nullptr) || table.GetCount() != 1) Fail("a refused section changed the table");
    return;
  }
  // A section is 12 bytes plus 128 for each entry, so two entries must have used 268 bytes. A
  // duplicate that was read but not kept would break this.
  if (used != static_cast<int>(12 + 128 * table.GetCount())) Fail("a count that is not what was read");
  const Bytes saved = Saved(table);
  if (saved.empty()) return;
  // A new table holds nothing of the first, so only the saved bytes can make the second save
  // match.
  CAutoPrintMG again(nullptr);
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved section loads differently");
  }
  if (Saved(again) != saved) Fail("the saved section does not round-trip");
}
