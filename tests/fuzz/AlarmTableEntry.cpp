// The alarm table record of a project file.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/AlarmDataMG.h"

// The sv literals keep the zero bytes inside a token, which a plain C string would cut short.
extern const FuzzToken kAlarmTableTokens[] = {"\x55\x5A"sv, "\x0F\x27\x00\x00"sv, "\x01\x00\x00\x00"sv, "\xFF\xFF"sv,
                                                "\x00\x02"sv, "\x00\x00"sv, "Arial"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "alarm table: %s\n", what);
  std::abort();
}

// Asks for the size first, then requires the real save to write exactly that many bytes.
Bytes Saved(CAlarmDataMG& table) {
  const int size = table.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  if (size <= 0 || table.Save(bytes.data(), static_cast<UINT>(size)) != size) Fail("a save gave other sizes");
  return bytes;
}

}  // namespace

void FuzzLoadAlarmTable(const std::uint8_t* data, std::size_t size) {
  const UINT length = static_cast<UINT>(size);
  CAlarmDataMG table;
  // A font of its own makes the table differ from a new one, so a refused load that resets it is
  // noticed too.
  table.SetFont("Before", 12);
  const Bytes before = Saved(table);
  const int used = table.Load(data, length);
  if (used < 0 || used > static_cast<int>(length)) Fail("more bytes used than given");
  if (used == 0) {
    if (Saved(table) != before) Fail("a refused record changed the table");
    return;
  }
  // The count came from the input, so each index below it has to lead to a real alarm.
  for (int i = 0; i < table.GetCount(); ++i) {
    if (!table.GetNodeAt(i)) Fail("a counted alarm is missing");
    table.GetTextAt(i);
  }
  table.FindTextInTypeRange(0, 255);

  // What was saved loads back to the same bytes.
  const Bytes saved = Saved(table);
  // Loading into a new table keeps leftovers of the first from hiding something the record lacks.
  CAlarmDataMG again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved record loads differently");
  }
  if (Saved(again) != saved) Fail("the saved record does not round-trip");
}
