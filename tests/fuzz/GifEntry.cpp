// The GIF decoder reads picture files a user chooses and pictures inside project files.
#include "FuzzEntry.h"
#include "ImageFuzzCheck.h"
#include "platform/gdi/GifCodec.h"

extern const FuzzToken kGifTokens[] = {"!\xF9\x04"sv, "!\xFF\x0BNETSCAPE2.0"sv, ","sv, ";"sv, "\xFF\xFF"sv, {}};

void FuzzDecodeGif(const std::uint8_t* data, std::size_t size) {
  platform::DecodedImage image;
  CheckDecodedImage(platform::DecodeGif(data, size, &image), image, "gif");
}
