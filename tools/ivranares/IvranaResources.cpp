// ivranares OUTDIR: writes what the firmware tool carries but nobody draws by hand: the eight
// firmware images (image-1.bin … image-8.bin) and the sound of a finished download
// (success.wav), the same bytes on every run.
//
// The images stand in for the devices' real firmware until the maker's images replace them:
// 64 KiB each, a vector table, the kind words that let the tool stamp them, free stamping
// slots and then a pattern of their own number, so that a test can tell one from another.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ivrana/FirmwareStamp.h"

namespace {

constexpr std::size_t kImageSize = 64 * 1024;
constexpr int kImageCount = 8;
constexpr std::size_t kKindWordOffset = 512;
constexpr std::size_t kPanelWordOffset = 516;
constexpr std::size_t kSelectorOffset = 526;
constexpr std::size_t kSelectorCheckOffset = 528;

void PutLowFirst(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> Image(int number) {
  std::vector<std::uint8_t> bytes(kImageSize);
  std::uint32_t state = 0x1234567u * static_cast<std::uint32_t>(number);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = static_cast<std::uint8_t>(state >> 16);
  }
  // The stack top and the reset vector of a small ARM image, then the marks.
  PutLowFirst(bytes, 0, 0x20005000u, 4);
  PutLowFirst(bytes, 4, 0x08001101u, 4);
  PutLowFirst(bytes, kKindWordOffset, ivrana::kStampableImage, 4);
  PutLowFirst(bytes, kPanelWordOffset, ivrana::kPanelImage, 4);
  PutLowFirst(bytes, kSelectorOffset, 0xFFFF, 2);
  PutLowFirst(bytes, kSelectorCheckOffset, 0xFFFF, 2);
  bytes[kImageSize - 1] = static_cast<std::uint8_t>(number);
  return bytes;
}

// A short falling chime, 8-bit mono at 8 kHz.
std::vector<std::uint8_t> Chime() {
  constexpr std::uint32_t kRate = 8000;
  constexpr std::uint32_t kSamples = kRate / 4;
  std::vector<std::uint8_t> wave(44 + kSamples);
  auto put = [&](std::size_t at, const char* text) {
    for (int i = 0; i < 4; ++i) wave[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(text[i]);
  };
  put(0, "RIFF");
  PutLowFirst(wave, 4, 36 + kSamples, 4);
  put(8, "WAVE");
  put(12, "fmt ");
  PutLowFirst(wave, 16, 16, 4);
  PutLowFirst(wave, 20, 1, 2);
  PutLowFirst(wave, 22, 1, 2);
  PutLowFirst(wave, 24, kRate, 4);
  PutLowFirst(wave, 28, kRate, 4);
  PutLowFirst(wave, 32, 1, 2);
  PutLowFirst(wave, 34, 8, 2);
  put(36, "data");
  PutLowFirst(wave, 40, kSamples, 4);
  for (std::uint32_t i = 0; i < kSamples; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tone = i < kSamples / 2 ? 1320.0 : 990.0;
    const double fade = 1.0 - static_cast<double>(i) / kSamples;
    wave[44 + i] = static_cast<std::uint8_t>(128 + std::lround(90.0 * fade * std::sin(6.283185307179586 * tone * t)));
  }
  return wave;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ivranares OUTDIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int number = 1; number <= kImageCount; ++number) {
    const std::string path = folder + "/image-" + std::to_string(number) + ".bin";
    if (!Write(path, Image(number))) {
      std::fprintf(stderr, "ivranares: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (!Write(folder + "/success.wav", Chime())) {
    std::fprintf(stderr, "ivranares: cannot write %s/success.wav\n", folder.c_str());
    return 1;
  }
  return 0;
}
