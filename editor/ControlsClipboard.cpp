#include "editor/ControlsClipboard.h"

#include "datafeatures/GifManagement.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/ByteReader.h"
#include "project/ScreenBase.h"

namespace controls_clipboard {

namespace {

// The parts' sizes of one pass. The GIF copy list and the used marks of the string table
// are filled while the screen writes its controls, so each pass starts them anew.
struct tagParts {
  int selection = 0;
  int gifs = 0;
  int strings = 0;
};

tagParts MeasureParts(CScreenBase& screen) {
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  strings.ClearUsedMarks();
  tagParts parts;
  parts.selection = screen.CopySelection(nullptr, 0, 0);
  parts.gifs = CGifManagement::GetInstance().SaveCopyList(nullptr, 0);
  parts.strings = strings.Save(nullptr, 0);
  return parts;
}

void PutU32(BYTE* out, DWORD value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

std::vector<BYTE> BuildRecord(CScreenBase& screen, int cut, DWORD threadId) {
  CGifManagement& gifs = CGifManagement::GetInstance();
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  std::vector<BYTE> record;
  if (!screen.GetSelection().GetCount()) return record;
  const tagParts parts = MeasureParts(screen);
  if (parts.selection <= 0 || parts.gifs < 0 || parts.strings < 0) {
    gifs.ClearCopyList();
    return record;
  }
  const std::size_t selectionEnd = kRecordHead + static_cast<std::size_t>(parts.selection);
  const std::size_t gifEnd = selectionEnd + static_cast<std::size_t>(parts.gifs);
  record.assign(gifEnd + static_cast<std::size_t>(parts.strings), 0);
  PutU32(record.data(), threadId);
  PutU32(record.data() + 4, screen.GetProcessNumber());
  // The write pass: a copy first, so a failure leaves the screen whole; a cut removes the
  // controls only once every part was written.
  strings.ClearUsedMarks();
  bool written = screen.CopySelection(record.data() + kRecordHead, static_cast<UINT>(parts.selection), 0) ==
                 parts.selection;
  if (written && parts.gifs)
    written = gifs.SaveCopyList(record.data() + selectionEnd, static_cast<UINT>(parts.gifs)) == parts.gifs;
  if (written && parts.strings)
    written = strings.Save(record.data() + gifEnd, static_cast<UINT>(parts.strings)) == parts.strings;
  gifs.ClearCopyList();
  if (!written) return {};
  if (cut) {
    // The bytes written are those of the copy: only the tick count could differ, and the
    // record keeps the first pass's so the record stays one block.
    std::vector<BYTE> again(static_cast<std::size_t>(parts.selection));
    screen.CopySelection(again.data(), static_cast<UINT>(again.size()), 1);
    gifs.ClearCopyList();
  }
  return record;
}

int PasteRecord(CScreenBase& screen, const BYTE* record, std::size_t size, DWORD threadId) {
  COMMON_EX::CByteReader reader(record, record ? size : 0);
  DWORD copier = 0, source = 0, blockSize = 0, tick = 0;
  if (!reader.ReadU32(copier) || !reader.ReadU32(source) || !reader.ReadU32(blockSize) || !reader.ReadU32(tick))
    return 0;
  const int sameSource = copier == threadId && source == screen.GetProcessNumber() ? 1 : 0;
  screen.SetPasteSource(blockSize, tick, sameSource);
  const BYTE* rest = record + kCountOffset;
  std::size_t left = size - kCountOffset;
  const int used = screen.PasteControls(rest, static_cast<UINT>(left));
  const int pasted = screen.GetSelection().GetCount();
  if (used <= 0 || static_cast<std::size_t>(used) > left) return pasted;
  rest += used;
  left -= static_cast<std::size_t>(used);
  // The GIF block and the string block start with their own tags: a missing one takes no bytes.
  const int gifBytes = left ? CGifManagement::GetInstance().MergeLoad(rest, static_cast<UINT>(left)) : 0;
  if (gifBytes > 0 && static_cast<std::size_t>(gifBytes) <= left) {
    rest += gifBytes;
    left -= static_cast<std::size_t>(gifBytes);
  }
  if (left) CUnicodeStringMG::GetInstance().MergeLoad(rest, static_cast<UINT>(left));
  return pasted;
}

}  // namespace controls_clipboard
