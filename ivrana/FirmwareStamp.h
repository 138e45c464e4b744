// The marks a device's loader checks in an image before it runs it: the small devices take
// a tick stamp, the length and their own stamp word; panels and the other devices take the
// masked length and a tick stamp or a check sum, but only in images that carry the kind words
// saying they may be stamped.
#pragma once

#include "platform/win/WinTypes.h"

namespace ivrana {

constexpr DWORD kStampableImage = 0xE7FEBF6Du;
constexpr DWORD kPanelImage = 0xEF080F43u;

// Stamps the image of `imageLength` bytes at the start of a buffer of `bufferSize` bytes for
// the device of chip information `chip`; `tick` is the stamp of this download. The image
// length may grow to a multiple of 4. False when nothing was stamped: an image without its
// kind words, or one too short to hold them.
bool StampFirmwareImage(BYTE* buffer, DWORD bufferSize, DWORD& imageLength, const WORD chip[11], WORD selector,
                        WORD tick);

}  // namespace ivrana
