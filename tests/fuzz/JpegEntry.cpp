// The JPEG decoder reads picture files a user chooses and pictures inside project files.
#include "FuzzEntry.h"
#include "ImageFuzzCheck.h"
#include "platform/gdi/JpegCodec.h"

extern const FuzzToken kJpegTokens[] = {"\xFF\xD8"sv, "\xFF\xC0"sv, "\xFF\xC2"sv, "\xFF\xC4"sv, "\xFF\xDA"sv, "\xFF\xD9"sv, "\xFF\xDD"sv, {}};

void FuzzDecodeJpeg(const std::uint8_t* data, std::size_t size) {
  platform::DecodedImage image;
  CheckDecodedImage(platform::DecodeJpeg(data, size, &image), image, "jpeg");
}
