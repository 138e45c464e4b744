// The PNG decoder reads picture files a user chooses and pictures inside project files.
#include "FuzzEntry.h"
#include "ImageFuzzCheck.h"
#include "platform/gdi/PngCodec.h"

extern const char* const kPngTokens[] = {"IHDR", "IDAT", "IEND", "PLTE", "tRNS", "pHYs", "\xFF\xFF\xFF\x7F", nullptr};

void FuzzDecodePng(const std::uint8_t* data, std::size_t size) {
  platform::DecodedImage image;
  CheckDecodedImage(platform::DecodePng(data, size, &image), image, "png");
}
