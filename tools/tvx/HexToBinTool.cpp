/*
 * Loads a HEX text whole into memory, has the converter turn it into an image, writes the image
 * bytes and prints where they belong. The output is touched only after the complete text has
 * converted, so bad input leaves an existing output file as it was.
 */
#include "tools/tvx/HexToBinTool.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ivrana/HexConverter.h"
#include "tools/tvx/OutputFile.h"

namespace {

constexpr std::size_t kLargestText = ivrana::CHexConverter::kLargestText;

// The whole text, or why it cannot be had, in words for the one line of the failure.
bool ReadText(const char* path, std::vector<char>& text, std::string& reason) {
  struct stat status {};
  // Checked before opening, because fopen on a named pipe would wait for a writer.
  if (stat(path, &status) != 0) {
    reason = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    reason = S_ISDIR(status.st_mode) ? "cannot read it: it is a folder" : "cannot read it: not a regular file";
    return false;
  }
  // Only carries the converter's refusal text; no image is built in it.
  ivrana::HexImage refused;
  if (!ivrana::CHexConverter::TextSizeTaken(static_cast<unsigned long long>(status.st_size), refused)) {
    reason = "it is too large: " + refused.failure;
    return false;
  }
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    reason = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  char chunk[65536];
  std::size_t got;
  // The file can grow after stat, so the limit is applied again to the bytes really read.
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() <= kLargestText)
    text.insert(text.end(), chunk, chunk + got);
  // Must be asked before fclose, after which the stream may not be used.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) reason = "cannot read it: a read error";
  if (text.size() > kLargestText) reason = "it is too large (it grew while read)";
  // Success is an empty reason, so the caller has to pass the string in empty.
  return reason.empty();
}

}  // namespace

int RunHexToBin(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tvx hex2bin IN.hex OUT.bin\n");
    return 2;
  }
  std::vector<char> text;
  std::string reason;
  if (!ReadText(argv[0], text, reason)) {
    std::fprintf(stderr, "tvx hex2bin: %s: %s\n", argv[0], reason.c_str());
    return 1;
  }
  ivrana::HexImage image;
  if (text.empty()) image.failure = "the file is empty";
  if (text.empty() || !ivrana::CHexConverter::Convert(text.data(), text.size(), image)) {
    std::fprintf(stderr, "tvx hex2bin: %s %s: %s\n", argv[0],
                 image.tooLarge ? "is larger than the device's flash" : "is not a whole, correct HEX file",
                 image.failure.c_str());
    return 1;
  }
  // The base goes only to the printed line; the output file holds the bare image bytes.
  const DWORD base = image.base;
  const DWORD length = static_cast<DWORD>(image.bytes.size());
  std::string failure;
  if (!WriteOutputFile(argv[1], image.bytes.data(), length, failure)) {
    std::fprintf(stderr, "tvx hex2bin: cannot write %s: %s\n", argv[1], failure.c_str());
    return 1;
  }
  std::printf("base 0x%08X\nlength %u\n", static_cast<unsigned>(base), static_cast<unsigned>(length));
  return 0;
}
