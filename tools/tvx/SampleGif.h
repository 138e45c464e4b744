// A small animated GIF for the samples the tool draws.
#pragma once

#include <array>
#include <vector>

#include "platform/win/WinTypes.h"

// 8 × 8 pixels, one frame a colour for the first `frames` colours of the four-colour table
// (red, green, blue triplets); the LZW table is cleared every two pixels so codes stay 3 bits wide.
std::vector<BYTE> MakeSampleGif(const std::array<BYTE, 12>& palette, int frames);
