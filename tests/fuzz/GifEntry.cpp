// The GIF decoder reads picture files a user chooses and pictures inside project files.
#include "FuzzEntry.h"
#include "ImageFuzzCheck.h"
#include "platform/gdi/GifCodec.h"

extern const char* const kGifTokens[] = {"!\xF9\x04", "!\xFF\x0BNETSCAPE2.0", ",", ";", "\xFF\xFF", nullptr};

void FuzzDecodeGif(const std::uint8_t* data, std::size_t size) {
  platform::DecodedImage image;
  CheckDecodedImage(platform::DecodeGif(data, size, &image), image, "gif");
}
