// The custom print section of a project file. The section reports whole event blocks only,
// never more than it was given, leaves the list alone when it refuses the section, and what
// it saves loads back to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/CustomPrintMG.h"

extern const FuzzToken kCustomPrintTokens[] = {"dipC"sv, "knpC"sv, "knpC\x8C\x01\x00\x00"sv, "\x14"sv, "\xFF"sv, {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "custom-print: %s\n", what);
  std::abort();
}

Bytes Saved(CCustomPrintMG& list) {
  Bytes bytes(static_cast<std::size_t>(list.Save(nullptr, 0)));
  if (list.Save(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
    Fail("a save wrote another size than it asked for");
  }
  return bytes;
}

}  // namespace

void FuzzLoadCustomPrint(const std::uint8_t* data, std::size_t size) {
  CCustomPrintMG list(nullptr);
  list.InsertNode(new CCustomPrintNode(nullptr, nullptr), -1);
  list.UpdateHeaderCount();
  const Bytes before = Saved(list);
  const int used = list.Load(data, static_cast<UINT>(size));
  if (used < 0 || static_cast<std::size_t>(used) > size) Fail("more bytes used than given");
  if (used == 0) {
    if (Saved(list) != before) Fail("a refused section changed the list");
    return;
  }
  if ((used - 16) % 404 != 0 || (used - 16) / 404 != list.GetCount()) Fail("a count that is not what was read");
  const Bytes saved = Saved(list);
  if (saved.empty()) return;
  CCustomPrintMG again(nullptr);
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved section loads differently");
  }
  if (Saved(again) != saved) Fail("the saved section does not round-trip");
}
