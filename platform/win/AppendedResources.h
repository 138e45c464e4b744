// The resource section that resource update appends behind the ELF image of an executable
// copy, and the fixed trailer that ends the file and finds it again:
//
//   [ELF image][resource image (see ResourceImage.h)][trailer, 32 bytes]
//
//   trailer
//     0   8  magic "TVXRSEC\0"
//     8   4  version (1)
//     12  4  CRC-32 of the section
//     16  8  section offset from the start of the file (= where the ELF image ends)
//     24  8  section size
//
// Everything here comes from a file on disk and is checked before it is believed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/ResourceImage.h"

namespace platform {

constexpr std::size_t kResourceTrailerSize = 32;

struct AppendedResources {
  enum class State { None, Valid, Damaged };
  State state = State::None;
  std::string problem;  // why a section is damaged
  std::uint64_t sectionOffset = 0;
  std::uint64_t sectionSize = 0;
  ResourceImage image;  // entries point into the bytes that were parsed
};

// Reads the section of a whole file's bytes. None when the file ends without a trailer
// (and none is near its end); Damaged when a trailer is there but anything about it or its
// section is wrong. Never reads outside [data, data + size).
AppendedResources ParseAppendedResources(const std::uint8_t* data, std::size_t size);

// The trailer for a section written at `sectionOffset`.
std::vector<BYTE> BuildResourceTrailer(const std::vector<BYTE>& section, std::uint64_t sectionOffset);

DWORD Crc32(const std::uint8_t* data, std::size_t size);

// What a file holds behind its ELF image, read from disk.
struct AppendedResourcesFile {
  std::uint64_t fileSize = 0;
  bool isElf = false;
  AppendedResources section;      // a valid section's entries point into `bytes`
  std::vector<BYTE> bytes;        // a copy of a valid section (moving it keeps the pointers)
};

// False (and errno set) when the file cannot be opened or read; a damaged section is not a
// failure here but a state of the result.
bool ReadAppendedResources(const std::string& nativePath, AppendedResourcesFile& file);

}  // namespace platform
