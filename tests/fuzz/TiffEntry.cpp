// The TIFF decoder reads picture files a user chooses and pictures inside project files.
#include "FuzzEntry.h"
#include "ImageFuzzCheck.h"
#include "platform/gdi/TiffCodec.h"

extern const FuzzToken kTiffTokens[] = {"II*"sv, "MM"sv, "\x01\x01\x03"sv, "\x11\x01\x04"sv, "\x03\x01\x03"sv, "\xFF\xFF\xFF\x7F"sv, {}};

void FuzzDecodeTiff(const std::uint8_t* data, std::size_t size) {
  platform::DecodedImage image;
  CheckDecodedImage(platform::DecodeTiff(data, size, &image), image, "tiff");
}
