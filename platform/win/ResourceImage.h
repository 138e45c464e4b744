// The resource image: what the resource compiler writes at build time, what is linked into
// each executable, and what resource update appends behind a copy of an executable.
//
// Layout, version 1. All numbers little-endian; every part starts on a 4-byte boundary.
//
//   header, 16 bytes
//     0   4  magic "TVRI"
//     4   2  version (1)
//     6   2  flags: bit 0 = replaces the built-in resources (a section written by a resource
//              update that began by deleting the existing resources)
//     8   4  entry count
//     12  4  image size in bytes, header included
//   index, entry count x 20 bytes, sorted by type, name, language
//     0   4  type: a number 1…65535, or 0x80000000 | the image offset of a text
//     4   4  name: as the type
//     8   2  language (0 = neutral, 1033, 2052)
//     10  2  flags: bit 0 = removed (a resource update deleted it; hides the built-in one)
//     12  4  data offset from the image start, a multiple of 4
//     16  4  data size
//   texts: a 16-bit length and that many bytes (upper case), padded to 4
//   data: the bytes of each entry, padded to 4
//
// A string table is stored as the desktop platform stores it: type 6, name = block number
// (id / 16 + 1), one entry per language, holding 16 counted UTF-16 strings (a 16-bit count of
// units followed by the units; an absent string has count 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/ResourceName.h"
#include "platform/win/WinTypes.h"

namespace platform {

constexpr WORD kResourceImageReplacesBuiltIn = 0x0001;
constexpr WORD kResourceEntryRemoved = 0x0001;

struct ResourceImageEntry {
  CResourceName type;
  CResourceName name;
  LANGID language = 0;
  WORD flags = 0;
  const BYTE* data = nullptr;  // inside the image it was read from, or the caller's bytes
  std::size_t size = 0;
};

struct ResourceImage {
  WORD flags = 0;
  std::vector<ResourceImageEntry> entries;
};

// Reads an image; never reads outside [data, data + size). On failure returns false and
// says why in `problem`.
bool ParseResourceImage(const std::uint8_t* data, std::size_t size, ResourceImage& image, std::string& problem);

// Writes an image holding the entries (sorted on the way). Fails (empty result) only when
// the image would not fit the format's 31-bit offsets or a name is longer than 65535 bytes.
std::vector<BYTE> BuildResourceImage(const ResourceImage& image);

}  // namespace platform
