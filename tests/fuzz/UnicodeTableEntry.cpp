// The Unicode string table of a project file or of copied controls: loaded, decoded through
// index markers, merged into a table of its own texts and saved again.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "platform/win/String.h"

// The sv suffix keeps each literal's full length, so a token such as the one holding 01 00 00 00
// stays four bytes long instead of ending at its first zero.
extern const FuzzToken kUnicodeTableTokens[] = {"\xDD\xB4\x3C\x0D\x68\x40\x6C\x3E\x7E\x7F\xE0\xAC\x16\x4B\xB5\xDA"sv,
                                                  "\x16\x4B\xB5\xDA"sv, "\x01\x00\x00\x00"sv, "\xFF\xFF"sv, "\x00\x00"sv,
                                                  {}};

namespace {

using Bytes = std::vector<BYTE>;

void Fail(const char* what) {
  std::fprintf(stderr, "Unicode table: %s\n", what);
  std::abort();
}

// Asks for the size with a null buffer, then saves into exactly that many bytes; both calls must
// agree. A size of zero or less gives an empty vector, for which the caller skips the reload.
Bytes Saved(CUnicodeStringMG& table) {
  const int size = table.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0 && table.Save(bytes.data(), static_cast<UINT>(size)) != size) Fail("a save gave other sizes");
  return bytes;
}

}  // namespace

void FuzzLoadUnicodeTable(const std::uint8_t* data, std::size_t size) {
  CUnicodeStringMG table;
  const int used = table.Load(data, static_cast<UINT>(size));
  if (used > static_cast<int>(size)) Fail("more bytes used than given");
  // A refusal must leave the fresh table empty.
  if (used <= 0) {
    if (table.GetEntryCount() != 0) Fail("a refused table changed the table");
    return;
  }
  for (int i = 0; i < table.GetEntryCount() && i < 64; ++i) {
    CString marker = CUnicodeStringMG::GetIndexMarkerPrefix();
    // The marker is the prefix and the id as eight hex digits: id 0x1F gives 0000001F.
    marker.AppendFormat("%08X", static_cast<unsigned int>(table.GetEntryAt(i)->id));
    if (!table.DecodeText(marker, FALSE)) Fail("a loaded id does not decode");
    table.MarkTextUsed(marker);
  }
  const Bytes saved = Saved(table);
  CUnicodeStringMG again;
  if (!saved.empty() && again.Load(saved.data(), static_cast<UINT>(saved.size())) != static_cast<int>(saved.size())) {
    Fail("the saved table loads differently");
  }

  CString own;
  again.EncodeText(u"\u0E01\u0E02", own, FALSE);
  // The table already holds a text here, yet the merge must consume as many bytes as the plain
  // load did.
  if (again.MergeLoad(data, static_cast<UINT>(size)) != used) Fail("merge and load read different sizes");
  // This instance outlives the call, so it is emptied before the next input.
  CUnicodeIdxStringCopyControlsMG::GetInstance().Clear();
}
