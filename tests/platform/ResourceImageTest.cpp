// The resource image and the appended section: what is written reads back, and damaged
// bytes are refused without reading outside them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/AppendedResources.h"
#include "platform/win/ResourceImage.h"

namespace {

using platform::AppendedResources;
using platform::CResourceName;

const std::string kMarker(16, '\x11');
const std::string kLayout = "<layout/>";

std::vector<BYTE> SampleImage() {
  platform::ResourceImage image;
  image.entries.push_back({CResourceName("XML"), CResourceName("layout"), 1033, 0,
                           reinterpret_cast<const BYTE*>(kLayout.data()), kLayout.size()});
  image.entries.push_back({CResourceName("BIN"), CResourceName(WORD{277}), 2052, 0,
                           reinterpret_cast<const BYTE*>(kMarker.data()), kMarker.size()});
  return platform::BuildResourceImage(image);
}

// A stand-in executable: some bytes, the section, the trailer.
std::vector<BYTE> FileWithSection(const std::vector<BYTE>& section) {
  std::vector<BYTE> file = {0x7F, 'E', 'L', 'F', 1, 2, 3};
  const std::vector<BYTE> trailer = platform::BuildResourceTrailer(section, file.size());
  file.insert(file.end(), section.begin(), section.end());
  file.insert(file.end(), trailer.begin(), trailer.end());
  return file;
}

void PutU32(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

bool EntriesInside(const platform::ResourceImage& image, const BYTE* data, std::size_t size) {
  for (const platform::ResourceImageEntry& entry : image.entries) {
    if (entry.data < data || entry.data + entry.size > data + size) return false;
  }
  return true;
}

}  // namespace

TEST(ResourceImage, WhatIsWrittenReadsBackSorted) {
  const std::vector<BYTE> bytes = SampleImage();
  ASSERT_EQ(bytes.size() % 4, 0u);
  platform::ResourceImage image;
  std::string problem;
  ASSERT_TRUE(platform::ParseResourceImage(bytes.data(), bytes.size(), image, problem)) << problem;
  ASSERT_EQ(image.entries.size(), 2u);
  EXPECT_EQ(image.entries[0].type, CResourceName("BIN"));  // sorted by type
  EXPECT_EQ(image.entries[0].name, CResourceName(WORD{277}));
  EXPECT_EQ(image.entries[0].language, 2052);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.entries[0].data), image.entries[0].size), kMarker);
  EXPECT_EQ(image.entries[1].name, CResourceName("LAYOUT"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.entries[1].data), image.entries[1].size), kLayout);
  EXPECT_EQ((image.entries[1].data - bytes.data()) % 4, 0);
}

TEST(ResourceImage, DamagedImagesAreRefused) {
  // The index starts at 16; the first entry's fields are type, name, language/flags, offset, size.
  struct Case {
    const char* what;
    std::size_t at;
    DWORD value;
  } const cases[] = {
      {"unknown version", 4, 2},
      {"absurd entry count", 8, 0xFFFFFFFFu},
      {"size field not the length", 12, 4},
      {"type text outside the image", 16, 0x80000000u | 0x7FFFFF00u},
      {"type number zero", 16, 0},
      {"name number above 65535", 20, 0x10000},
      {"data offset outside the image", 28, 0x7FFFFF00u},
      {"data offset not aligned", 28, 0x41},
      {"data size past the end", 32, 0xFFFFFFF0u},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = SampleImage();
    PutU32(bytes, c.at, c.value);
    platform::ResourceImage image;
    std::string problem;
    EXPECT_FALSE(platform::ParseResourceImage(bytes.data(), bytes.size(), image, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
    EXPECT_TRUE(image.entries.empty()) << c.what;
  }
}

TEST(AppendedResources, AValidSectionIsFoundBehindTheExecutable) {
  const std::vector<BYTE> file = FileWithSection(SampleImage());
  const AppendedResources parsed = platform::ParseAppendedResources(file.data(), file.size());
  ASSERT_EQ(parsed.state, AppendedResources::State::Valid) << parsed.problem;
  EXPECT_EQ(parsed.sectionOffset, 7u);
  EXPECT_EQ(parsed.image.entries.size(), 2u);

  const std::vector<BYTE> plain = {0x7F, 'E', 'L', 'F', 0, 0, 0};
  EXPECT_EQ(platform::ParseAppendedResources(plain.data(), plain.size()).state, AppendedResources::State::None);
  EXPECT_EQ(platform::ParseAppendedResources(nullptr, 0).state, AppendedResources::State::None);
}

TEST(AppendedResources, DamagedSectionsAndTrailersAreReported) {
  const std::vector<BYTE> good = FileWithSection(SampleImage());
  const std::size_t trailer = good.size() - platform::kResourceTrailerSize;
  struct Case {
    const char* what;
    std::vector<BYTE> file;
  };
  std::vector<Case> cases;
  cases.push_back({"a flipped section byte", good});
  cases.back().file[7 + 40] ^= 0x01;
  cases.push_back({"the section offset moved", good});
  cases.back().file[trailer + 16] += 1;
  cases.push_back({"a section larger than the file", good});
  PutU32(cases.back().file, trailer + 24, 0x7FFFFFFF);
  cases.push_back({"an unknown trailer version", good});
  cases.back().file[trailer + 8] = 7;
  cases.push_back({"the trailer cut short", std::vector<BYTE>(good.begin(), good.end() - 5)});
  cases.push_back({"bytes behind the trailer", good});
  cases.back().file.push_back(0);
  std::vector<BYTE> absurd = SampleImage();
  PutU32(absurd, 8, 0x10000000);  // a consistent checksum over a nonsense image
  cases.push_back({"an absurd entry count", FileWithSection(absurd)});

  for (const Case& c : cases) {
    const AppendedResources parsed = platform::ParseAppendedResources(c.file.data(), c.file.size());
    EXPECT_EQ(parsed.state, AppendedResources::State::Damaged) << c.what;
    EXPECT_FALSE(parsed.problem.empty()) << c.what;
  }
}

// Every single-byte change of the image (with a matching checksum, so that the image's own
// checks are what stands) and every length of the file: the parser either refuses or hands
// out entries inside the bytes it was given. AddressSanitizer watches the reads.
TEST(AppendedResources, NoDamageLeadsOutsideTheBytes) {
  const std::vector<BYTE> image = SampleImage();
  for (std::size_t at = 0; at < image.size(); ++at) {
    for (BYTE change : {BYTE{0x01}, BYTE{0x80}, BYTE{0xFF}}) {
      std::vector<BYTE> damaged = image;
      damaged[at] ^= change;
      const std::vector<BYTE> file = FileWithSection(damaged);
      std::vector<BYTE> exact(file);  // an allocation of exactly the file's size
      const AppendedResources parsed = platform::ParseAppendedResources(exact.data(), exact.size());
      if (parsed.state == AppendedResources::State::Valid) {
        EXPECT_TRUE(EntriesInside(parsed.image, exact.data(), exact.size())) << at;
      }
    }
  }
  const std::vector<BYTE> file = FileWithSection(image);
  for (std::size_t length = 0; length < file.size(); ++length) {
    std::vector<BYTE> cut(file.begin(), file.begin() + length);
    EXPECT_NE(platform::ParseAppendedResources(cut.data(), cut.size()).state, AppendedResources::State::Valid);
  }
}

// The checksum, folded sixty-four and sixteen bytes a step where the processor can and taken
// eight bytes a step from tables for the rest, is the bit-by-bit CRC-32 for every length and
// every start: several whole folding blocks, the sixteen-byte steps after them, the bytes past
// the last step and an unaligned start all count.
TEST(AppendedResources, Crc32IsTheBitwiseChecksumAtEveryLengthAndStart) {
  const auto bitwise = [](const std::uint8_t* data, std::size_t size) {
    DWORD crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
      crc ^= data[i];
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
  };
  const char check[] = "123456789";
  EXPECT_EQ(platform::Crc32(reinterpret_cast<const std::uint8_t*>(check), 9), 0xCBF43926u);
  std::vector<std::uint8_t> bytes(400);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 151 + 7);
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t size = 0; start + size <= bytes.size(); ++size)
      ASSERT_EQ(platform::Crc32(bytes.data() + start, size), bitwise(bytes.data() + start, size)) << start << "+" << size;
}
