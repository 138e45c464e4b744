/*
 * Writes a download's marks into a firmware image in place, at fixed offsets and straight behind
 * its end. StampFirmwareImage picks one of three layouts by device class, and each layout finishes
 * its checks before its first write, so a refused image stays as it was. The buffer needs room
 * behind the image: four bytes for small devices, up to five for the others, padding included.
 */
#include "ivrana/FirmwareStamp.h"

#include "ivrana/DeviceModels.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/ModbusCrc.h"

namespace ivrana {

namespace {

constexpr DWORD kKindWordOffset = 512;
constexpr DWORD kPanelWordOffset = 516;
constexpr DWORD kSelectorOffset = 526;
constexpr DWORD kSelectorCheckOffset = 528;
constexpr DWORD kTickOffset = 520;

void PutHighFirst(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value >> 8);
  at[1] = static_cast<BYTE>(value & 0xFF);
}

void PutLowFirst(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value & 0xFF);
  at[1] = static_cast<BYTE>(value >> 8);
}

void PutDword(BYTE* at, DWORD value) {
  PutLowFirst(at, static_cast<WORD>(value & 0xFFFF));
  PutLowFirst(at + 2, static_cast<WORD>(value >> 16));
}

WORD WordAt(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }
DWORD DwordAt(const BYTE* at) { return WordAt(at) | (static_cast<DWORD>(WordAt(at + 2)) << 16); }

// A word of the image counts only where the image covers it.
bool ImageHolds(DWORD imageLength, DWORD offset, DWORD size) { return imageLength >= offset + size; }

// 1001 becomes 1004, while 1004 stays.
DWORD RoundToFour(DWORD length) { return (length + 3) & ~3u; }

bool StampSmall(BYTE* buffer, DWORD bufferSize, DWORD imageLength, WORD stampWord, WORD tick) {
  if (bufferSize < 130 || imageLength + 4 > bufferSize) return false;
  PutHighFirst(buffer + 126, tick);
  // Only the low 16 bits fit: a length of 70000 is stored as 4464.
  PutHighFirst(buffer + 128, static_cast<WORD>(imageLength & 0xFFFF));
  // The four closing bytes lie past imageLength, which is not raised here; whoever sends the image
  // must count them in.
  PutLowFirst(buffer + imageLength, stampWord);
  PutHighFirst(buffer + imageLength + 2, static_cast<WORD>(tick + kStampAddend));
  return true;
}

bool StampPanel(BYTE* buffer, DWORD bufferSize, DWORD& imageLength, WORD tick) {
  if (!ImageHolds(imageLength, kPanelWordOffset, 4) || DwordAt(buffer + kKindWordOffset) != kStampableImage ||
      DwordAt(buffer + kPanelWordOffset) != kPanelImage)
    return false;
  const DWORD length = RoundToFour(imageLength);
  if (length + 2 > bufferSize) return false;
  imageLength = length;
  // The masked length replaces the kPanelImage mark tested above, so stamping again needs a fresh
  // copy of the image.
  PutDword(buffer + kPanelWordOffset, length ^ kLengthMask);
  PutLowFirst(buffer + kTickOffset, tick);
  PutLowFirst(buffer + length, tick);
  return true;
}

bool StampGeneral(BYTE* buffer, DWORD bufferSize, DWORD& imageLength, WORD selector) {
  if (!ImageHolds(imageLength, kKindWordOffset, 4) || DwordAt(buffer + kKindWordOffset) != kStampableImage) return false;
  const DWORD length = RoundToFour(imageLength);
  // The kind test needs just 516 bytes, but the length word ends at 520; without this second limit
  // a 516-byte image would get that word behind its end.
  if (length + 2 > bufferSize || length < kPanelWordOffset + 4) return false;
  // The selector goes in only where both words are still 0xFFFF, so one already present is kept.
  // The unrounded length is tested, as padding is not part of the image.
  if (ImageHolds(imageLength, kSelectorCheckOffset, 2) && WordAt(buffer + kSelectorOffset) == 0xFFFF &&
      WordAt(buffer + kSelectorCheckOffset) == 0xFFFF) {
    PutLowFirst(buffer + kSelectorOffset, selector);
    // The complement lets a reader check the selector: 0x0012 is followed by 0xFFED.
    PutLowFirst(buffer + kSelectorCheckOffset, static_cast<WORD>(~selector));
  }
  imageLength = length;
  PutDword(buffer + kPanelWordOffset, length ^ kLengthMask);
  // Must come last, since the CRC covers the selector and length words written above as well as
  // the padding bytes.
  PutLowFirst(buffer + length, static_cast<WORD>(ModbusCrc16(buffer, static_cast<int>(length)) ^ kCheckMask));
  return true;
}

}  // namespace

bool StampFirmwareImage(BYTE* buffer, DWORD bufferSize, DWORD& imageLength, const WORD chip[11], WORD selector,
                        WORD tick) {
  // A file download may name a length beyond what was loaded: only the buffer holds an image.
  if (imageLength > bufferSize) return false;
  const int type = DeviceType(chip[kChipTypeWord]);
  if (IsSmallDevice(type)) return StampSmall(buffer, bufferSize, imageLength, chip[kChipStamp], tick);
  if (IsHmiPanel(type)) return StampPanel(buffer, bufferSize, imageLength, tick);
  return StampGeneral(buffer, bufferSize, imageLength, selector);
}

}  // namespace ivrana
