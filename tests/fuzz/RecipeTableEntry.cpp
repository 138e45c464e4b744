// The recipe tables section of a project file. Whatever it holds, the table reports no more
// bytes than it was given, and what it saves loads back to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/FormulaDataMG.h"

extern const FuzzToken kRecipeTableTokens[] = {"\xAA\x55"sv, "\xAA\x55\x01\x00"sv, "\xFF\xFF\xFF\xFF"sv, "\x00\x00\x00\x00"sv,
                                                 "\x01\x00"sv, "\x00\x00\xF8\x3F"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "recipe-table: %s\n", what);
  std::abort();
}

Bytes Saved(CFormulaDataMG& table) {
  Bytes bytes(static_cast<std::size_t>(table.Save(nullptr, 0)));
  if (table.Save(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
    Fail("a save wrote another size than it asked for");
  }
  return bytes;
}

}  // namespace

void FuzzLoadRecipeTable(const std::uint8_t* data, std::size_t size) {
  CFormulaDataMG table;
  const int used = table.Load(data, static_cast<UINT>(size));
  if (used < 0 || static_cast<std::size_t>(used) > size) Fail("more bytes used than given");
  if (used == 0) {
    if (table.GetListCount() != 0) Fail("a refused section left recipes");
    return;
  }
  const Bytes saved = Saved(table);
  CFormulaDataMG again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved section loads differently");
  }
  if (Saved(again) != saved) Fail("the saved section does not round-trip");
}
