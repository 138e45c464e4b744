// GIF through giflib: every frame, composited on the logical screen as browsers do (the
// screen starts transparent; each frame's disposal method applies before the next frame;
// the transparent index leaves what is below), with the frame delays and the loop count.
// Encoding writes one frame: the exact palette when the picture has at most 255 colours,
// else giflib's quantiser; pixels less than half opaque become the transparent index.
#pragma once

#include <vector>

#include "platform/gdi/ImageCodecs.h"

namespace platform {

// Frames after the first that are cut short are dropped; a damaged first frame fails.
Gdiplus::Status DecodeGif(const BYTE* data, std::size_t size, DecodedImage* out);
Gdiplus::Status EncodeGif(const CSurface& surface, std::vector<BYTE>* out);

}  // namespace platform
