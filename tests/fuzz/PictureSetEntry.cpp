// The "Set" bytes of a picture list: they come from the project file and are read by the
// control's drawing and by its editing dialog.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "controls/PictureListSet.h"

extern const FuzzToken kPictureSetTokens[] = {"edoN"sv, "\x18\x00\x00\x00"sv, "\x01\x00"sv, "\xFF\xFF"sv,
                                              "\xFF\xFF\xFF\xFF"sv, "\x00\x00\x00\x00"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "picture set: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzReadPictureSet(const std::uint8_t* data, std::size_t size) {
  const CPictureListSet set(std::vector<BYTE>(data, data + size));
  if (static_cast<std::size_t>(set.GetCount()) > size / 4) Fail("more entries than the bytes hold");
  std::vector<tagPictureListEntry> entries;
  for (int i = 0; i < set.GetCount(); ++i) {
    tagPictureListEntry entry;
    if (!set.ReadEntry(i, entry)) continue;
    if (entry.text.GetLength() + entry.path.GetLength() + entry.image.size() > size) Fail("an entry larger than the set");
    entries.push_back(std::move(entry));
  }
  // What was read writes a set that reads back the same.
  const CPictureListSet again(CPictureListSet::Write(entries));
  if (again.GetCount() != static_cast<int>(entries.size())) Fail("the written set counts differently");
  for (int i = 0; i < again.GetCount(); ++i) {
    tagPictureListEntry entry;
    if (!again.ReadEntry(i, entry)) Fail("a written entry does not read");
    const tagPictureListEntry& before = entries[static_cast<std::size_t>(i)];
    if (entry.text != before.text || entry.path != before.path || entry.image != before.image ||
        entry.textColor != before.textColor || entry.backColor != before.backColor) {
      Fail("a written entry reads differently");
    }
  }
}
