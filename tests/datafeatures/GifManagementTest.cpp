// The GIF library: its entries, its record in the project file and the clipboard, merging
// pasted entries by GUID, and the GUID text form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/GifManagement.h"
#include "platform/win/String.h"

namespace {

using Bytes = std::vector<BYTE>;

// The four fields differ in every byte, so a field saved in the wrong byte order shows up both in
// the record bytes and in the text form.
constexpr GUID kFanGuid = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
const Bytes kTinyGif = {'G', 'I', 'F', '8', '9', 'a'};

// One entry: the GUID above, copy import, frames 3 and 7, "Fan", the six bytes above.
const Bytes kFanRecord = [] {
  // The header is 12 bytes: magic 0x1014001F, total size 0x6A = 106 and entry count 1. One
  // directory pair follows, offset 0x14 = 20 and size 0x56 = 86. The entry starts at 20 with its
  // GUID, the first three fields little-endian and the last eight bytes in order, then import
  // type, frame count, the mark 0x78 and a zero byte.
  Bytes bytes = {0x1F, 0x00, 0x14, 0x10, 0x6A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                 0x14, 0x00, 0x00, 0x00, 0x56, 0x00, 0x00, 0x00,
                 0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                 0x01, 0x02, 0x78, 0x00, 'F', 'a', 'n'};
  // The description field is 32 bytes, so the three letters leave 29.
  bytes.resize(bytes.size() + 29, 0);  // rest of the description
  const Bytes frames = {0x03, 0x00, 0x07, 0x00};
  bytes.insert(bytes.end(), frames.begin(), frames.end());
  // The frame field has ten WORD slots. Two are used above, which leaves 8 * 2 = 16 bytes, and the
  // player takes the last 4.
  bytes.resize(bytes.size() + 16 + 4, 0);  // eight unused frames, the player
  // The GIF length sits at offset 76 of the entry and its data at 80, so the entry is 80 + 6 = 86
  // bytes and the record 12 + 8 + 86 = 106.
  const Bytes tail = {0x06, 0x00, 0x00, 0x00, 'G', 'I', 'F', '8', '9', 'a'};
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}();

CWordArray Frames(std::initializer_list<WORD> indexes) {
  CWordArray frames;
  for (WORD index : indexes) frames.Add(index);
  return frames;
}

// Runs a saver in its two passes: a null buffer asks for the size, then a buffer of exactly that
// size is filled. The second pass has to report the same size as the first. A size of 0 or below
// gives an empty vector and skips the second pass.
template <typename Saver>
Bytes SaveWith(Saver save) {
  const int size = save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0) {
    EXPECT_EQ(save(bytes.data(), static_cast<UINT>(bytes.size())), size);
  }
  return bytes;
}

Bytes Saved(CGifManagement& library) {
  return SaveWith([&](BYTE* out, UINT capacity) { return library.Save(out, capacity); });
}

Bytes SavedCopyList(CGifManagement& library) {
  return SaveWith([&](BYTE* out, UINT capacity) { return library.SaveCopyList(out, capacity); });
}

// Copies instead of casting the pointer, because an offset in the record need not be aligned for a
// DWORD. The caller must keep offset + 4 within the bytes.
DWORD U32At(const Bytes& bytes, std::size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

void PutU32(Bytes& bytes, std::size_t offset, DWORD value) { std::memcpy(bytes.data() + offset, &value, 4); }

// AddGif gives an entry a GUID of its own. Overwriting it with the fixed one makes the saved bytes
// predictable and lets two libraries hold the same entry.
tagGifEntry* AddFan(CGifManagement& library) {
  tagGifEntry* entry = library.AddGif(1, "Fan", kTinyGif.data(), static_cast<UINT>(kTinyGif.size()), Frames({3, 7}));
  entry->guid = kFanGuid;
  return entry;
}

}  // namespace

TEST(GifLibrary, EmptyLibraryAndCopyListWriteNoRecord) {
  CGifManagement library;
  EXPECT_EQ(library.Save(nullptr, 0), 0);
  EXPECT_EQ(library.SaveCopyList(nullptr, 0), 0);
  AddFan(library);
  EXPECT_EQ(library.SaveCopyList(nullptr, 0), 0) << "nothing copied yet";
}

TEST(GifLibrary, RecordOfOneEntry) {
  CGifManagement library;
  AddFan(library);
  EXPECT_EQ(Saved(library), kFanRecord);

  CGifManagement loaded;
  ASSERT_EQ(loaded.Load(kFanRecord.data(), static_cast<UINT>(kFanRecord.size())), 106);
  ASSERT_EQ(loaded.GetCount(), 1);
  const tagGifEntry* entry = loaded.FindByGuid(&kFanGuid);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->importType, 1);
  EXPECT_EQ(entry->frameCount, 2);
  EXPECT_STREQ(entry->description, "Fan");
  EXPECT_EQ(entry->frames[1], 7);
  EXPECT_EQ(entry->gif, kTinyGif);
  EXPECT_EQ(Saved(loaded), kFanRecord);
}

TEST(GifLibrary, ThousandByteGifAndSeveralEntriesRoundTrip) {
  CGifManagement library;
  const Bytes gif(1000, 0x5A);
  library.AddGif(0, "Big", gif.data(), 1000, Frames({}));
  // One entry costs 12 + 8 + 80 = 100 bytes besides its GIF, hence 1100 for 1000 bytes of data.
  // The directory then gives offset 20 and size 1080.
  const Bytes one = Saved(library);
  ASSERT_EQ(one.size(), 1100u);
  EXPECT_EQ(U32At(one, 4), 1100u);
  EXPECT_EQ(U32At(one, 12), 20u);
  EXPECT_EQ(U32At(one, 16), 1080u);

  AddFan(library);
  // Null data with length 0 is a valid entry. It is stored as its 80-byte header alone.
  library.AddGif(0, "", nullptr, 0, Frames({1}));
  const Bytes three = Saved(library);
  // The header, three directory pairs of 8 bytes, then the entries: 1080 for "Big", 86 for "Fan"
  // and 80 for the one without a GIF.
  EXPECT_EQ(three.size(), 12u + 24 + 1080 + 86 + 80);
  CGifManagement loaded;
  ASSERT_EQ(loaded.Load(three.data(), static_cast<UINT>(three.size())), static_cast<int>(three.size()));
  EXPECT_EQ(loaded.GetCount(), 3);
  EXPECT_EQ(Saved(loaded), three);
  EXPECT_TRUE(GuidEquals(&loaded.GetAt(2)->guid, &library.GetAt(2)->guid));
  EXPECT_EQ(loaded.GetAt(3), nullptr);
  EXPECT_EQ(loaded.GetAt(-1), nullptr);
}

TEST(GifLibrary, DescriptionAndFramesAreCutToTheirFields) {
  CGifManagement library;
  const std::string exact(31, 'd');
  const std::string tooLong(40, 'e');
  tagGifEntry* kept = library.AddGif(0, exact.c_str(), nullptr, 0, Frames({}));
  // The frame count keeps the 12 that were passed although the field holds ten, so code that walks
  // the frames must limit itself to the slots and not trust frameCount.
  tagGifEntry* cut = library.AddGif(0, tooLong.c_str(), nullptr, 0,
                                    Frames({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(std::string(kept->description), exact);
  EXPECT_EQ(std::string(cut->description), tooLong.substr(0, 31));
  EXPECT_EQ(cut->frameCount, 12);
  EXPECT_EQ(cut->frames[9], 10);
  EXPECT_FALSE(GuidEquals(&kept->guid, &cut->guid));
  EXPECT_EQ(kept->headerMark, 120);

  ASSERT_TRUE(library.UpdateGif(&kept->guid, 1, tooLong.c_str(), Frames({4})));
  EXPECT_EQ(std::string(kept->description), tooLong.substr(0, 31));
  EXPECT_EQ(kept->frameCount, 1);
  EXPECT_EQ(kept->frames[0], 4);
  EXPECT_EQ(kept->frames[1], 0);
  EXPECT_FALSE(library.UpdateGif(&kFanGuid, 1, "x", Frames({})));

  // A stored description that fills its field is read as 31 characters.
  CGifManagement fan;
  AddFan(fan);
  Bytes record = Saved(fan);
  // The first 20 skips the header and one directory pair, the second the GUID and the four bytes
  // after it. Filling all 32 bytes leaves the stored description without a terminator.
  std::memset(record.data() + 20 + 20, 'z', 32);
  ASSERT_GT(fan.Load(record.data(), static_cast<UINT>(record.size())), 0);
  EXPECT_EQ(std::string(fan.GetAt(0)->description), std::string(31, 'z'));
}

TEST(GifLibrary, RemoveFindAndCopyList) {
  CGifManagement library;
  tagGifEntry* fan = AddFan(library);
  tagGifEntry* other = library.AddGif(0, "Other", kTinyGif.data(), 6, Frames({}));
  // Taken by value, since the id is still needed for the lookup after the entry has been removed.
  const GUID otherGuid = other->guid;
  EXPECT_EQ(library.FindByGuid(&kFanGuid), fan);

  library.AddToCopyList(&otherGuid);
  library.AddToCopyList(&otherGuid);
  GUID unknown = kFanGuid;
  // Only the last byte changes, 0xEF to 0xEE, so the lookup has to compare the GUID to its end.
  unknown.Data4[7] ^= 1;
  library.AddToCopyList(&unknown);
  // The copy list keeps duplicates and ignores a GUID the library doesn't hold: three calls leave
  // two names.
  EXPECT_EQ(library.GetCopyListCount(), 2);

  EXPECT_FALSE(library.RemoveByGuid(&unknown));
  EXPECT_TRUE(library.RemoveByGuid(&otherGuid));
  EXPECT_EQ(library.FindByGuid(&otherGuid), nullptr);
  EXPECT_EQ(library.GetCount(), 1);
  EXPECT_EQ(library.GetCopyListCount(), 0) << "the copy list never names a removed entry";

  library.AddToCopyList(&kFanGuid);
  library.RemoveAll();
  EXPECT_EQ(library.GetCount(), 0);
  EXPECT_EQ(library.SaveCopyList(nullptr, 0), 0);
}

TEST(GifLibrary, MergeAddsOnlyUnknownGuids) {
  CGifManagement source;
  AddFan(source);
  tagGifEntry* pump = source.AddGif(0, "Pump", kTinyGif.data(), 6, Frames({2}));
  source.AddToCopyList(&kFanGuid);
  source.AddToCopyList(&pump->guid);
  source.AddToCopyList(&pump->guid);
  const Bytes clipboard = SavedCopyList(source);
  // The clipboard record has the same layout as the project record, with the count at offset 8.
  // "Pump" is in it twice.
  ASSERT_EQ(U32At(clipboard, 8), 3u);

  CGifManagement target;
  const Bytes otherGif = {'G', 'I', 'F', '8', '7', 'a', 0};
  tagGifEntry* mine = target.AddGif(0, "Mine", otherGif.data(), 7, Frames({5}));
  // Sharing the GUID makes "Fan" from the clipboard collide with an entry of different content.
  mine->guid = kFanGuid;

  ASSERT_EQ(target.MergeLoad(clipboard.data(), static_cast<UINT>(clipboard.size())),
            static_cast<int>(clipboard.size()));
  // "Fan" is skipped because its GUID is known, and the second "Pump" because the first one has
  // just been added. The return value is still the full record size, so it tells that the record
  // was read and not that something was added.
  ASSERT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetAt(0), mine);
  EXPECT_STREQ(mine->description, "Mine");
  EXPECT_EQ(mine->gif, otherGif);
  EXPECT_EQ(mine->frames[0], 5);
  EXPECT_STREQ(target.GetAt(1)->description, "Pump");
  EXPECT_EQ(target.MergeLoad(clipboard.data(), static_cast<UINT>(clipboard.size())),
            static_cast<int>(clipboard.size()));
  EXPECT_EQ(target.GetCount(), 2);
}

// Hostile and damaged records are refused whole and leave the library as it was.
TEST(GifLibrary, RefusesRecordsThatDoNotHoldTogether) {
  struct Case {
    const char* what;
    std::size_t offset;  // where a u32 is replaced; SIZE_MAX cuts the record instead
    DWORD value;
  };
  // The values sit just past a limit of the 106-byte record. Two directory pairs would end at 28,
  // behind the entry at 20; 21 + 86 and 20 + 87 both give 107. Two values would wrap in 32 bits:
  // 0x20000000 * 8 and 0xFFFFFFB0 + 80 both come to 0 and would slip through a check that adds or
  // multiplies first.
  const Case cases[] = {
      {"other magic", 0, 0x1014001E},
      {"total size 0", 4, 0},
      {"count 0", 8, 0},
      {"total past the data", 4, 107},
      {"count past the record", 8, 0x20000000},
      {"directory too short for its count", 8, 2},
      {"entry inside the directory", 12, 8},
      {"entry past the record", 12, 21},
      {"entry size past the record", 16, 87},
      {"entry shorter than its header", 16, 79},
      {"gif length past the entry", 20 + 76, 7},
      {"gif length short of the entry", 20 + 76, 5},
      {"gif length huge", 20 + 76, 0xFFFFFFB0},
      {"cut short", SIZE_MAX, 0},
  };
  for (const Case& c : cases) {
    Bytes record = kFanRecord;
    if (c.offset == SIZE_MAX) record.pop_back();
    else PutU32(record, c.offset, c.value);

    CGifManagement library;
    // An entry of its own shows whether a refused record has already cleared or changed the
    // library.
    library.AddGif(0, "Kept", kTinyGif.data(), 6, Frames({}));
    const Bytes before = Saved(library);
    EXPECT_EQ(library.Load(record.data(), static_cast<UINT>(record.size())), 0) << c.what;
    EXPECT_EQ(library.MergeLoad(record.data(), static_cast<UINT>(record.size())), 0) << c.what;
    EXPECT_EQ(Saved(library), before) << c.what;
  }
  CGifManagement library;
  EXPECT_EQ(library.Load(nullptr, 100), 0);
  // One byte less than the 12-byte header.
  EXPECT_EQ(library.Load(kFanRecord.data(), 11), 0);
}

TEST(GifLibrary, GuidText) {
  CString text;
  GuidToText(&kFanGuid, text);
  // The fourth group is the first two bytes of Data4 and the last group its other six.
  EXPECT_STREQ(text, "12345678-9ABC-DEF0-0123-456789ABCDEF");
  GUID back{};
  GuidFromText(&back, text);
  EXPECT_TRUE(GuidEquals(&back, &kFanGuid));

  // Groups missing from the text become zero instead of keeping what the GUID held before.
  // Lower-case digits are accepted.
  GuidFromText(&back, "abcdef01-0002");
  const GUID partial = {0xABCDEF01, 0x0002, 0, {}};
  EXPECT_TRUE(GuidEquals(&back, &partial));
  GuidFromText(&back, nullptr);
  const GUID zero{};
  EXPECT_TRUE(GuidEquals(&back, &zero));
  EXPECT_FALSE(GuidEquals(&back, &kFanGuid));
  // A null GUID compares as unequal and is not read.
  EXPECT_FALSE(GuidEquals(nullptr, &kFanGuid));
}

// The same large entry copied many times makes a copy list past what an int and the u32
// offsets hold: the size query refuses it (-1), as the other savers do, instead of answering
// a wrapped size that a caller would then allocate and trust.
TEST(GifLibrary, ARecordBeyondTheIntRangeIsRefused) {
  CGifManagement library;
  Bytes large(1u << 20, 0);
  std::memcpy(large.data(), kTinyGif.data(), kTinyGif.size());
  tagGifEntry* entry = library.AddGif(0, "Large", large.data(), static_cast<UINT>(large.size()), Frames({0}));
  ASSERT_NE(entry, nullptr);
  // The list repeats one GUID, so a single GIF stays in memory while the record would need 12 +
  // 4200 * (8 + 80 + 1048576) = 4404388812 bytes. Cut to 32 bits that would be 109421516, a
  // believable positive size.
  for (int i = 0; i < 4200; ++i) library.AddToCopyList(&entry->guid);
  EXPECT_EQ(library.SaveCopyList(nullptr, 0), -1);
  BYTE small[16] = {};
  // With a real buffer the refusal is 0, as for a buffer that is too small; -1 is the answer to
  // the size query.
  EXPECT_EQ(library.SaveCopyList(small, sizeof small), 0);
  EXPECT_GT(library.Save(nullptr, 0), 1 << 20) << "the library alone still saves";
}
