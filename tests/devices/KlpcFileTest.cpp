// PLC documentation files: the block cipher, the LZW code, the record walk and what a
// damaged or hostile file gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "devices/plc/AES.h"
#include "devices/plc/KLPLC_FileLoad.h"
#include "devices/plc/LZW.h"
#include "support/DeviceTestEnvironment.h"
#include "support/KlpcWriter.h"

using namespace klpc_test;

namespace {

// These tests check the layers a documentation file passes through: the block cipher, the LZW
// decoder, and the record walk that turns decoded bytes into notes. The file tests build records,
// let MakeFile compress and encipher them, hand the bytes to CKLPLC_FileLoad, and compare Listed,
// a flat text form of the notes, with what is expected. The reader has three outcomes to tell
// apart: a return value, the IsDamaged flag, and GetNotes, which is null when no table was read.
// The key comes from the profile that the test environment sets up, so an environment must exist
// before a file is made or loaded.
std::u16string TextOf(const tagMemoryNote& note) {
  std::u16string text;
  // The bound comes first because a text may fill the array and leave no room for a terminating
  // zero.
  for (int i = 0; i < tagMemoryNote::kTextUnits && note.text[i]; ++i) text.push_back(static_cast<char16_t>(note.text[i]));
  return text;
}

// Every note the reader gives, in its order, as "area/index=text".
std::vector<std::string> Listed(CKLPLC_FileLoad& reader) {
  std::vector<std::string> out;
  MemoryNoteManager* notes = reader.GetNotes();
  // A missing manager and an empty one both list as nothing, so tests that care about the
  // difference check GetNotes as well.
  if (!notes) return out;
  // GetNext moves a position kept in the manager, so it is rewound to make the list start at the
  // first note whoever read before.
  notes->Rewind();
  tagMemoryNote note;
  while (notes->GetNext(note)) {
    std::string text;
    // Narrowing each unit to one char loses nothing here, since the note texts in these tests are
    // plain ASCII.
    for (char16_t c : TextOf(note)) text.push_back(static_cast<char>(c));
    out.push_back(std::to_string(note.area) + "/" + std::to_string(note.index) + "=" + text);
  }
  return out;
}

// The environment member is built before each test body and destroyed after it. The cipher and LZW
// tests do without it because they take no key from the profile.
class KlpcFile : public ::testing::Test {
 protected:
  device_test::CDeviceTestEnvironment m_environment;
};

}  // namespace

TEST(KlpcCipher, MatchesTheStandardsTestVector) {
  const BYTE key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const BYTE plain[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  const BYTE cipher[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30, 0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
  // Two blocks with no chaining decipher to the same plaintext twice; a partial tail stays.
  std::vector<BYTE> data(cipher, cipher + 16);
  data.insert(data.end(), cipher, cipher + 16);
  data.insert(data.end(), {0xAB, 0xCD});
  AES aes(key);
  // The length is 34 bytes: two whole blocks are deciphered in place and the last two bytes stay
  // as they were.
  ASSERT_TRUE(aes.Decrypt(data.data(), data.size()));
  EXPECT_TRUE(std::equal(plain, plain + 16, data.begin()));
  EXPECT_TRUE(std::equal(plain, plain + 16, data.begin() + 16));
  EXPECT_EQ(data[32], 0xAB);
  ASSERT_TRUE(aes.Encrypt(data.data(), 16));
  EXPECT_TRUE(std::equal(cipher, cipher + 16, data.begin()));
}

TEST(KlpcLzw, DecodesWhatTheWriterEncodes) {
  // The fixed seed gives the same 70000 bytes on every run, so a failure can be repeated.
  std::mt19937 generator(11);
  Bytes random(70000);
  for (BYTE& b : random) b = static_cast<BYTE>(generator() % 7);  // long strings, widths past 12 bits
  // Runs and alternating bytes matter for LZW because the decoder can meet a code whose string it
  // is only just defining. The empty input must still decode successfully, with a size of 0.
  const std::vector<Bytes> inputs = {{}, {'a'}, Bytes(1000, 'a'), {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'}, random};
  for (const Bytes& input : inputs) {
    const Bytes stream = LzwEncode(input);
    EXPECT_EQ(CLZW::GetDecodedSize(stream.data(), stream.size()), input.size());
    Bytes out(input.size());
    // Decoding has to succeed with 0 here, so size is a result and not a capacity. The N at the
    // start of the stream governs how much is written, and the buffer must hold that many bytes.
    DWORD size = 0;
    CLZW lzw;
    ASSERT_TRUE(lzw.Decode(out.data(), &size, stream.data(), stream.size())) << input.size();
    EXPECT_EQ(size, input.size());
    EXPECT_EQ(out, input);
    // The dictionary starts again for the next use.
    ASSERT_TRUE(lzw.Decode(out.data(), &size, stream.data(), stream.size()));
    EXPECT_EQ(out, input);
  }
}

TEST(KlpcLzw, RefusesUndefinedCodesAndShortStreamsAndStopsAtN) {
  CLZW lzw;
  DWORD size = 0;
  // Eight bytes are enough for the largest N decoded in this test, and the 0xEE fill shows which
  // bytes were written.
  Bytes out(8, 0xEE);
  // Code 0 and a code above the dictionary are never defined.
  Bytes zero;
  PutU32(zero, 1);
  zero.insert(zero.end(), {0x00, 0x00});
  EXPECT_FALSE(lzw.Decode(out.data(), &size, zero.data(), zero.size()));
  EXPECT_STREQ(lzw.GetError(), "Source is damaged");
  Bytes high;
  PutU32(high, 1);
  // Bits are taken lowest first: 0xFF gives eight ones and bit 0 of 0x01 gives the ninth, which
  // makes 511.
  high.insert(high.end(), {0xFF, 0x01});  // 9 bits of 511
  EXPECT_FALSE(lzw.Decode(out.data(), &size, high.data(), high.size()));
  // The codes run out before N bytes.
  Bytes shortStream = LzwEncode({'x', 'y', 'z'});
  // N is stored low byte first, so this changes it from 3 to 8 while the codes still yield three
  // bytes.
  shortStream[0] = 8;
  EXPECT_FALSE(lzw.Decode(out.data(), &size, shortStream.data(), shortStream.size()));
  // A string that would pass N is cut at N: "abab" then "ab" again, with N = 3.
  Bytes cut = LzwEncode({'a', 'b', 'a', 'b'});
  cut[0] = 3;
  // The refused streams above may have left bytes behind, so the marker is restored before the
  // check for overrun.
  std::fill(out.begin(), out.end(), 0xEE);
  ASSERT_TRUE(lzw.Decode(out.data(), &size, cut.data(), cut.size()));
  EXPECT_EQ(size, 3u);
  // Codes for a and b give two bytes, then the code for "ab" has room for one more, so the fourth
  // byte keeps its marker.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{'a', 'b', 'a', 0xEE}));
}

TEST_F(KlpcFile, ReadsTheAnnotationTableInAscendingOrder) {
  // The areas and notes are given out of order, index 15 appears twice in area 0, and area 9 is
  // empty. Unrelated records stand on both sides of the table and must be passed over.
  const Bytes records = Join({Record(7, Bytes(30, 1)),
                              AnnotationTable({Area(5, {Note(5, 100, u"speed"), Note(5, 2, u"count")}),
                                               Area(0, {Note(0, 15, u"start"), Note(0, 15, u"start again")}),
                                               Area(9, {})}),
                              Record(9, {1})});
  CKLPLC_FileLoad reader;
  const Bytes file = MakeFile(records);
  ASSERT_EQ(reader.LoadBytes(file.data(), file.size()), 1);
  EXPECT_FALSE(reader.IsDamaged());
  // Order is by area and then by index, and the later of two notes with the same area and index
  // wins.
  EXPECT_EQ(Listed(reader), (std::vector<std::string>{"0/15=start again", "5/2=count", "5/100=speed"}));
}

TEST_F(KlpcFile, EdgeCasesOfTheRecordWalk) {
  const Bytes table = AnnotationTable({Area(1, {Note(1, 3, u"first")})});
  const Bytes later = AnnotationTable({Area(1, {Note(1, 4, u"second")})});
  // A note record whose own index stays -1, a note without an index member, one with an empty text.
  const Bytes noIndex = Record(1, Record(1, NoteRecordBytes(2, 8, u"lost"), 264));
  const Bytes minusOne = Record(1, Join({IntRecord(0, 9), Record(1, NoteRecordBytes(2, -1, u"lost"), 264)}));
  const Bytes empty = Note(2, 10, u"");
  // The note is still listed under area 3, so the area comes from the note's own record and not
  // from the enclosing one.
  const Bytes withoutCode = Record(0, Note(3, 1, u"no area code"));
  struct Case {
    const char* name;
    Bytes records;
    bool hasTable;
    std::vector<std::string> notes;
  };
  // The extra zero byte after most tables is there because a table that ends exactly at the end of
  // the data is not read.
  const Case cases[] = {
      {"table at the very end is not read", table, false, {}},
      {"table followed by a byte is read", Join({table, {0}}), true, {"1/3=first"}},
      {"only the first table that parses", Join({table, later, {0}}), true, {"1/3=first"}},
      {"dropped and kept notes", Join({AnnotationTable({Record(0, Join({IntRecord(0, 2), noIndex, minusOne, empty}))}), {0}}),
       true, {"2/10="}},
      {"area without its code", Join({AnnotationTable({withoutCode}), {0}}), true, {"3/1=no area code"}},
      {"a table whose member is longer than the table", Join({Record(2, Join({IntRecord(0, 1), Bytes(4, 0)})), {0}}), true, {}},
      {"no table at all", Record(5, Bytes(40, 2)), false, {}},
  };
  for (const Case& c : cases) {
    CKLPLC_FileLoad reader;
    const Bytes file = MakeFile(c.records);
    ASSERT_EQ(reader.LoadBytes(file.data(), file.size()), 1) << c.name;
    EXPECT_FALSE(reader.IsDamaged()) << c.name;
    // This separates "no table" (null) from "a table without usable notes" (a manager with nothing
    // in it), which Listed cannot do.
    EXPECT_EQ(reader.GetNotes() != nullptr, c.hasTable) << c.name;
    EXPECT_EQ(Listed(reader), c.notes) << c.name;
  }
}

TEST_F(KlpcFile, SmallMissingAndReadFromDisk) {
  CKLPLC_FileLoad reader;
  // Up to four bytes there is at most a length field and nothing behind it. Such input counts as a
  // file without notes, not as damage, even though four 0xFF bytes would claim a huge length.
  for (std::size_t size = 0; size <= 4; ++size) {
    const Bytes tiny(size, 0xFF);
    EXPECT_EQ(reader.LoadBytes(tiny.data(), tiny.size()), 1);
    EXPECT_EQ(reader.GetNotes(), nullptr);
    EXPECT_FALSE(reader.IsDamaged());
  }
  // Load gives 0 when the file cannot be read. Once bytes are there the result is 1, and damage is
  // reported through IsDamaged instead.
  EXPECT_EQ(reader.Load("/nonexistent/folder/x.KLPC"), 0);
  EXPECT_EQ(reader.Load(testing::TempDir().c_str()), 0) << "a folder cannot be read as a file";
  const std::string path = testing::TempDir() + "notes.KLPC";
  const Bytes file = MakeFile(Join({AnnotationTable({Area(6, {Note(6, 1, u"timer")})}), {0}}));
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  // Closing flushes the buffered bytes, so the file is complete on disk before Load opens it.
  std::fclose(out);
  // These checks do not abort the test, so the temporary file is removed even when they fail. The
  // reader is the one that just failed twice, which shows it can be used again.
  EXPECT_EQ(reader.Load(path.c_str()), 1);
  EXPECT_EQ(Listed(reader), (std::vector<std::string>{"6/1=timer"}));
  std::remove(path.c_str());
}

TEST_F(KlpcFile, DamagedFilesYieldNothing) {
  const Bytes good = Join({AnnotationTable({Area(1, {Note(1, 3, u"first")})}), {0}});
  const Bytes file = MakeFile(good);
  // L is the first four bytes of the file, outside the cipher, so it can be overwritten in a
  // finished file.
  auto withLength = [&](std::uint32_t length) {
    Bytes bytes = file;
    std::memcpy(bytes.data(), &length, 4);
    return bytes;
  };
  // N lies inside the enciphered part, so it is changed before enciphering. Patching it afterwards
  // would garble the whole 16-byte block.
  auto withDecodedSize = [&](std::uint32_t size) {
    Bytes plain = LzwEncode(good);
    std::memcpy(plain.data(), &size, 4);
    return EncipherFile(plain);
  };
  Bytes undefinedCode;
  PutU32(undefinedCode, 40);
  undefinedCode.insert(undefinedCode.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Each row breaks one thing in an otherwise well-formed file. Dropping the last 16 bytes takes
  // away exactly one cipher block, so L promises more than is left.
  const Case cases[] = {
      {"ciphertext shorter than L", Bytes(file.begin(), file.end() - 16)},
      {"L far past the end", withLength(0xFFFFFFF0u)},
      {"L too small for N", withLength(2)},
      {"N past the fixed maximum", withDecodedSize(0x7FFFFFFFu)},
      {"N past what the codes can yield", withDecodedSize(100000)},
      {"N a little past the codes", withDecodedSize(static_cast<std::uint32_t>(good.size() + 40))},
      {"undefined code", EncipherFile(undefinedCode)},
  };
  for (const Case& c : cases) {
    CKLPLC_FileLoad reader;
    // The result stays 1 for damaged content, so a caller has to ask IsDamaged to learn of it.
    EXPECT_EQ(reader.LoadBytes(c.bytes.data(), c.bytes.size()), 1) << c.name;
    EXPECT_TRUE(reader.IsDamaged()) << c.name;
    EXPECT_EQ(reader.GetNotes(), nullptr) << c.name;
  }
}

TEST_F(KlpcFile, HostileRecordLengthsStayInside) {
  // Element size 0, lengths past the end at every level, an index member of the wrong width.
  Bytes zeroElement = Record(1, Join({IntRecord(0, 4), Record(1, NoteRecordBytes(1, 4, u"x"), 0)}));
  Bytes wideIndex = Record(1, Join({Record(0, Bytes(8, 1), 8), Record(1, NoteRecordBytes(1, 5, u"y"), 264)}));
  Bytes shortRecord = Record(1, Join({IntRecord(0, 6), Record(1, Bytes(10, 'z'), 5)}));
  Bytes pastEnd = Record(2, Bytes(20, 0));
  // These bytes belong to the record's length, which now claims far more than the 20 bytes that
  // follow.
  pastEnd[4] = 0xFF;
  pastEnd[5] = 0xFF;
  const Bytes records = Join({pastEnd, AnnotationTable({Record(0, Join({IntRecord(0, 1), zeroElement, wideIndex, shortRecord}))}), {0}});
  CKLPLC_FileLoad reader;
  const Bytes file = MakeFile(records);
  ASSERT_EQ(reader.LoadBytes(file.data(), file.size()), 1);
  // The record past the end ends the walk before the table.
  EXPECT_EQ(reader.GetNotes(), nullptr);
  // The same table is loaded without the overlong record in front, which proves that this record,
  // not the table's contents, hid the notes above.
  const Bytes alone = MakeFile(Join({AnnotationTable({Record(0, Join({IntRecord(0, 1), zeroElement, wideIndex, shortRecord}))}), {0}}));
  ASSERT_EQ(reader.LoadBytes(alone.data(), alone.size()), 1);
  ASSERT_NE(reader.GetNotes(), nullptr);
  // Only the 10-byte record with elements of 5 bytes survives: its first 5 bytes are copied
  // over the default record, whose index then reads as bytes of 'z'.
  EXPECT_EQ(reader.GetNotes()->GetNoteCount(), 1u);
}

TEST(KlpcKey, ComesFromTheProfileAndAWrongKeyReadsNothing) {
  const std::string otherKey = "[PLC_DOCUMENT]\r\nFILE_KEY=000102030405060708090a0b0c0d0e0f\r\n";
  // Declared outside the block because the file must outlive the environment whose key it was made
  // with.
  Bytes file;
  {
    device_test::CDeviceTestEnvironment environment(0, otherKey);
    // Zeros at the start make sure that the bytes checked later were written by ReadDocumentKey.
    BYTE key[16] = {};
    CKLPLC_FileLoad::ReadDocumentKey(key);
    EXPECT_EQ(key[15], 0x0f);
    file = MakeFile(Join({AnnotationTable({Area(1, {Note(1, 3, u"first")})}), {0}}));
    CKLPLC_FileLoad reader;
    reader.LoadBytes(file.data(), file.size());
    EXPECT_EQ(reader.GetNotes()->GetNoteCount(), 1u);
  }
  // The first environment is gone by now, so this profile alone decides the key.
  device_test::CDeviceTestEnvironment environment(0, "[PLC_DOCUMENT]\r\nFILE_KEY=not a key\r\n");
  BYTE key[16] = {};
  CKLPLC_FileLoad::ReadDocumentKey(key);
  EXPECT_EQ(key[0], 0x5c);  // the default stands in for a malformed value
  CKLPLC_FileLoad reader;
  reader.LoadBytes(file.data(), file.size());
  // Deciphering with another key gives noise instead of a valid stream, so no table comes out of
  // it.
  EXPECT_EQ(reader.GetNotes(), nullptr);
}
