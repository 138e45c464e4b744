// The PNG decoder reads picture files a user chooses and pictures inside project files.
#include "FuzzEntry.h"
#include "ImageFuzzCheck.h"
#include "platform/gdi/PngCodec.h"

extern const FuzzToken kPngTokens[] = {"IHDR"sv, "IDAT"sv, "IEND"sv, "PLTE"sv, "tRNS"sv, "pHYs"sv, "\xFF\xFF\xFF\x7F"sv, {}};

void FuzzDecodePng(const std::uint8_t* data, std::size_t size) {
  platform::DecodedImage image;
  CheckDecodedImage(platform::DecodePng(data, size, &image), image, "png");
}
