// The project file as the document hands it over: whatever the file holds.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "FuzzEntry.h"
#include "platform/win/AppendedResources.h"
#include "project/Project.h"

extern const FuzzToken kProjectFileTokens[] = {
    "KVZ"sv, "vnsP"sv, "th"sv, "cH"sv, "SFNK"sv, "STUP"sv, "IMGb"sv, "KSPA"sv, "dipC"sv, "TSXG"sv, "\x55\x5A"sv, "\x9A\x5A"sv, "\xAA\x55"sv,
    "\xE4\x07"sv, "\x64\x00"sv, "\x0C\x00\x00\x00"sv, "\xFF\xFF\xFF\xFF"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "project file: %s\n", what);
  std::abort();
}

// Whatever was loaded compiles into an image of exactly the size its query gave, ending in
// the CRC of the bytes before it.
void CompileFirstGeneration(CProject& project) {
  const int size = project.CompileFirstGeneration(nullptr, 0);
  if (size <= 0) return;
  std::vector<BYTE> image(static_cast<std::size_t>(size));
  if (project.CompileFirstGeneration(image.data(), static_cast<UINT>(size - 1)) != 0) Fail("short buffer written");
  if (project.CompileFirstGeneration(image.data(), static_cast<UINT>(size)) != size) Fail("image size differs");
  const std::size_t crcAt = image.size() - 4;
  const DWORD stored = static_cast<DWORD>(image[crcAt] | image[crcAt + 1] << 8 | image[crcAt + 2] << 16 |
                                          static_cast<DWORD>(image[crcAt + 3]) << 24);
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(crcAt), image.end(), 0);
  if (platform::Crc32(image.data(), image.size()) != stored) Fail("CRC does not match the image");
}

}  // namespace

// What loads saves as many bytes as its size query says, and those bytes load again.
void FuzzLoadProject(const std::uint8_t* data, std::size_t size) {
  CProject project;
  const int used = project.Load(data, static_cast<UINT>(size));
  if (used > static_cast<int>(size)) Fail("more bytes used than given");
  if (used < 0) return;
  const int needed = project.Save(nullptr, 0);
  std::vector<BYTE> saved(static_cast<std::size_t>(needed));
  if (project.Save(saved.data(), static_cast<UINT>(saved.size())) != needed) Fail("size query and save differ");
  CProject again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) > needed) Fail("reload used more than given");
  CompileFirstGeneration(project);
}
