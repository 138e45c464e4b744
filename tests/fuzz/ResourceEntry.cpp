// Resources come from the executable's own file: an exported copy carries a section behind
// its image that anyone could have edited.
#include <string>

#include "FuzzEntry.h"
#include "platform/win/AppendedResources.h"
#include "platform/win/ResourceImage.h"

extern const FuzzToken kResourceTokens[] = {"TVXRSEC"sv, "\x7f" "ELF"sv, "\xff\xff\xff\xff"sv, "\0\0\0\0"sv, {}};

void FuzzParseResourceImage(const std::uint8_t* data, std::size_t size) {
  platform::ResourceImage image;
  std::string problem;
  platform::ParseResourceImage(data, size, image, problem);
}

void FuzzParseAppendedResources(const std::uint8_t* data, std::size_t size) {
  platform::AppendedResources section = platform::ParseAppendedResources(data, size);
  if (section.state != platform::AppendedResources::State::Valid) return;
  std::string problem;
  platform::ResourceImage image;
  platform::ParseResourceImage(data + section.sectionOffset, section.sectionSize, image, problem);
}
