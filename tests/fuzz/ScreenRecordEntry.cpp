// The screen loader reads every page of a project file and of the page clipboard; a type
// without a class must refuse the record.
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "project/ScreenBase.h"

extern const FuzzToken kScreenRecordTokens[] = {
    "\x0A\x00\x00\x00"sv, "\x26\x00\x00\x00"sv, "\x25\x00\x00\x00"sv, "\x02\x00\x00\x00"sv, "\x06\x00\x00\x00"sv,
    "\xFF\xFF\xFF\xFF"sv, "\x00\x00\x00\x00"sv, {}};

namespace {

std::vector<BYTE> Saved(CScreenBase& screen) {
  std::vector<BYTE> bytes(static_cast<std::size_t>(screen.Save(nullptr, 0)));
  if (!bytes.empty() && screen.Save(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size()))
    std::abort();
  return bytes;
}

// A loaded page saves as many bytes as its size query says, and what it saves loads again
// without harm. (Whether it loads whole is left out: this program carries no string tables,
// so the lists that bind by name, such as a control's "Type", bind nothing here.)
void LoadPage(const std::uint8_t* data, std::size_t size, int cloudCover) {
  CScreenBase screen(0);
  if (cloudCover) screen.MakeCloudCover();
  const int used = screen.Load(data, static_cast<UINT>(size));
  if (used > static_cast<int>(size)) std::abort();
  if (used < 0) return;
  const std::vector<BYTE> written = Saved(screen);
  CScreenBase again(0);
  if (cloudCover) again.MakeCloudCover();
  if (again.Load(written.data(), static_cast<UINT>(written.size())) > static_cast<int>(written.size())) std::abort();
}

}  // namespace

void FuzzLoadScreenRecord(const std::uint8_t* data, std::size_t size) {
  // One pass per input keeps the entry quick; the mutations reach both kinds of page.
  LoadPage(data, size, static_cast<int>(size & 1));
}
