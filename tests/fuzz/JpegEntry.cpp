// The JPEG decoder reads picture files a user chooses and pictures inside project files.
#include "FuzzEntry.h"
#include "ImageFuzzCheck.h"
#include "platform/gdi/JpegCodec.h"

extern const char* const kJpegTokens[] = {"\xFF\xD8", "\xFF\xC0", "\xFF\xC2", "\xFF\xC4", "\xFF\xDA", "\xFF\xD9", "\xFF\xDD", nullptr};

void FuzzDecodeJpeg(const std::uint8_t* data, std::size_t size) {
  platform::DecodedImage image;
  CheckDecodedImage(platform::DecodeJpeg(data, size, &image), image, "jpeg");
}
