// The data saving table record of a project file. The first byte picks the version of the
// project being read (even: current, odd: before 2.12); the rest is the record.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/GlobalAttributes.h"
#include "datafeatures/HistoryDataMG.h"

extern const FuzzToken kHistoryTableTokens[] = {"\x9A\x5A"sv, "\x58\x02\x00\x00"sv, "\x00\x00\x00\x00"sv,
                                                  "\xFF\xFF\xFF\x7F"sv, "\xFF\xFF\xFF\xFF"sv, "\x03\x00"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "data saving table: %s\n", what);
  std::abort();
}

Bytes Saved(CHistoryDataMG& table) {
  const int size = table.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  if (size <= 0 || table.Save(bytes.data(), static_cast<UINT>(size)) != size) Fail("a save gave other sizes");
  return bytes;
}

// New items must not take an id that an item already has.
void CheckNewIdIsFree(CHistoryDataMG& table) {
  const int id = static_cast<int>(table.GetNextNodeId());
  if (table.GetNextNodeId() > CHistoryDataMG::kMaxNodeId) Fail("the node id counter left its range");
  if (table.GetNextNodeId() != 1 && table.FindNode(id)) Fail("the next node id is in use");
}

}  // namespace

void FuzzLoadHistoryTable(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  CGlobalAttributes::GetInstance().SetProjectVersion(data[0] % 2 == 0 ? 4.87 : 2.11);
  const UINT length = static_cast<UINT>(size - 1);

  CHistoryDataMG table;
  table.SetInterval(5);
  const Bytes before = Saved(table);
  const int used = table.Load(data + 1, length);
  CGlobalAttributes::GetInstance().SetProjectVersion(4.87);
  if (used < 0 || used > static_cast<int>(length)) Fail("more bytes used than given");
  if (used == 0) {
    if (Saved(table) != before) Fail("a refused record changed the table");
    return;
  }
  if (data[0] % 2 == 1) CheckNewIdIsFree(table);
  for (int i = 0; i < table.GetCount(); ++i) {
    CString text;
    int decimals = 0;
    CHistoryDataMG::FormatSampleValue(table.GetNodeAt(i)->Info(), text, &decimals);
    CHistoryDataMG::FormatNodeAddress(table.GetNodeAt(i)->Info(), text, nullptr);
  }

  // What was saved loads back to the same bytes, unless the load has to give the items ids.
  const Bytes saved = Saved(table);
  CHistoryDataMG again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved record loads differently");
  }
  if (table.GetNextNodeId() == 0 && table.GetCount() > 0) return;
  if (Saved(again) != saved) Fail("the saved record does not round-trip");
}
