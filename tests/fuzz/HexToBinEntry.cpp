// Intel HEX files as the firmware tool's file mode converts them: the image never spans more
// than the largest flash, and the area form never writes past its area.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "ivrana/DeviceModels.h"
#include "ivrana/HexConverter.h"

extern const FuzzToken kHexToBinTokens[] = {":00000001FF"sv, ":020000040800F2"sv, ":020000021000EC"sv, "\r\n"sv, {}};

void FuzzHexToBin(const std::uint8_t* data, std::size_t size) {
  // Exactly the text's bytes and an area of as many, so that a step past either is caught.
  std::vector<char> text(data, data + size);
  std::vector<BYTE> area(size);
  DWORD length = static_cast<DWORD>(size);
  const DWORD converted = ivrana::CHexConverter::HexToBin(area.data(), text.data(), length);
  if (converted > size) {
    std::fprintf(stderr, "hex-to-bin: an image of %u bytes from %zu bytes of text\n", static_cast<unsigned>(converted), size);
    std::abort();
  }
  ivrana::HexImage image;
  if (ivrana::CHexConverter::Convert(text.data(), text.size(), image) &&
      image.bytes.size() > ivrana::LargestFlashBytes()) {
    std::fprintf(stderr, "hex-to-bin: an image of %zu bytes spans more than any flash\n", image.bytes.size());
    std::abort();
  }
}
