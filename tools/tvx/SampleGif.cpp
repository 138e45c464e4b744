/*
 * Builds a GIF in memory byte by byte: header and palette, then for each frame a control block, an
 * image descriptor and LZW data that repeats one palette index, and last the trailer.
 */
#include "tools/tvx/SampleGif.h"

#include <iterator>

std::vector<BYTE> MakeSampleGif(const std::array<BYTE, 12>& palette, int frames) {
  static constexpr BYTE kScreen[] = {'G', 'I', 'F', '8', '9', 'a', 8, 0, 8, 0, 0x81, 0, 0};
  std::vector<BYTE> out;
  out.reserve(256);
  out.insert(out.end(), std::begin(kScreen), std::end(kScreen));
  out.insert(out.end(), palette.begin(), palette.end());
  for (int frame = 0; frame < frames; ++frame) {
    out.insert(out.end(), {0x21, 0xF9, 0x04, 0x00, 50, 0, 0, 0, 0x2C, 0, 0, 0, 0, 8, 0, 8, 0, 0x00, 0x02});
    std::vector<BYTE> packed;
    unsigned bits = 0, count = 0;
    auto put = [&](unsigned code) {
      bits |= code << count;
      count += 3;
      for (; count >= 8; count -= 8, bits >>= 8) packed.push_back(static_cast<BYTE>(bits));
    };
    for (int i = 0; i < 64; ++i) {
      if (i % 2 == 0) put(4);
      // The frame number is the pixel's code, so `frames` must not exceed 4: codes 4 and 5 mean
      // clear and end.
      put(static_cast<unsigned>(frame));
    }
    put(5);
    if (count) packed.push_back(static_cast<BYTE>(bits));
    // One length byte is enough: 32 clears, 64 pixels and the end code are 97 codes of 3 bits, 291
    // bits or 37 bytes.
    out.push_back(static_cast<BYTE>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}
