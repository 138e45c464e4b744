#include "tools/tvx/HexToBinTool.h"

#include <cstdio>
#include <vector>

#include "ivrana/HexConverter.h"

namespace {

// The converter takes the text's length in 32 bits; real HEX files are far smaller.
constexpr std::size_t kLargestText = 256u * 1024 * 1024;

bool ReadText(const char* path, std::vector<char>& text) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() <= kLargestText)
    text.insert(text.end(), chunk, chunk + got);
  std::fclose(file);
  return text.size() <= kLargestText;
}

}  // namespace

int RunHexToBin(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tvx hex2bin IN.hex OUT.bin\n");
    return 2;
  }
  std::vector<char> text;
  if (!ReadText(argv[0], text)) {
    std::fprintf(stderr, "tvx hex2bin: cannot read %s\n", argv[0]);
    return 1;
  }
  std::vector<BYTE> image(text.size());
  DWORD base = static_cast<DWORD>(text.size());
  const DWORD length = ivrana::CHexConverter::HexToBin(image.data(), text.data(), base);
  if (length == 0) {
    std::fprintf(stderr, "tvx hex2bin: %s is not a whole, correct HEX file\n", argv[0]);
    return 1;
  }
  FILE* out = std::fopen(argv[1], "wb");
  const bool written = out != nullptr && std::fwrite(image.data(), 1, length, out) == length;
  if (out != nullptr && std::fclose(out) != 0) return 1;
  if (!written) {
    std::fprintf(stderr, "tvx hex2bin: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("base 0x%08X\nlength %u\n", static_cast<unsigned>(base), static_cast<unsigned>(length));
  return 0;
}
