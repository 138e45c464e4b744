// The Unicode marker codec inside narrow texts, the project's table of UTF-16 strings with
// its used marks, and the renumbering of pasted table references.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"
#include "project/ControlBase.h"

namespace {

using Bytes = std::vector<BYTE>;

// Thai letters: outside the system code page (936) the tests run with.
const std::u16string kThai = u"\u0E01\u0E02";
// Twelve characters, followed by a four-digit decimal count of UTF-16 units and four hex digits
// per unit. A marker for n units is therefore 16 + 4 * n characters long.
const std::string kInlinePrefix = "@\tUN_\n\n_ST\t@";
// Also twelve characters, followed by the entry's id as eight hex digits, so a complete index
// marker is 20 characters long.
const std::string kIndexPrefix = "@\tUN_\n\n_ID\t@";

// A null result becomes a visible text, so a failed decode shows up as a mismatch instead of
// crashing the comparison, and stays distinct from an empty text.
std::u16string Text(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(u"<null>"); }

// Low byte first: 0x0E01 is stored as 01 0E.
void PutU16(Bytes& bytes, WORD value) {
  bytes.push_back(static_cast<BYTE>(value));
  bytes.push_back(static_cast<BYTE>(value >> 8));
}

void PutU32(Bytes& bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The header is 18 bytes, the header words and a two-byte entry count; the sizes expected in the
// damage tests build on that. The count is taken as given and may disagree with the entries that
// follow.
Bytes Header(WORD count) {
  Bytes bytes;
  for (DWORD word : CUnicodeStringMG::kHeaderWords) PutU32(bytes, word);
  PutU16(bytes, count);
  return bytes;
}

// An entry is a 10-byte head (tag, id, length) and two bytes per unit. The length counts units,
// not bytes, so a one-unit text takes 12 bytes and a two-unit text 14.
void PutEntry(Bytes& bytes, DWORD id, const std::u16string& text) {
  PutU32(bytes, CUnicodeStringMG::kEntryTag);
  PutU32(bytes, id);
  PutU16(bytes, static_cast<WORD>(text.size()));
  for (char16_t unit : text) PutU16(bytes, unit);
}

// Entries are written in the order given, without sorting, which lets a test decide which pasted
// id is handled first.
Bytes Table(std::initializer_list<std::pair<DWORD, std::u16string>> entries) {
  Bytes bytes = Header(static_cast<WORD>(entries.size()));
  for (const auto& [id, text] : entries) PutEntry(bytes, id, text);
  return bytes;
}

// Save with no buffer reports the size needed, and the second call must write exactly that many
// bytes. A size of 0 means there is nothing to save and yields an empty vector without a second
// call.
Bytes Saved(CUnicodeStringMG& table) {
  const int size = table.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0) {
    EXPECT_EQ(table.Save(bytes.data(), static_cast<UINT>(bytes.size())), size);
  }
  return bytes;
}

// The id is written as upper-case hex padded to eight digits, so id 13 ends in 0000000D. The ninth
// character of the buffer holds the terminator.
std::string IndexMarker(DWORD id) {
  char digits[9];
  std::snprintf(digits, sizeof(digits), "%08X", static_cast<unsigned int>(id));
  return kIndexPrefix + digits;
}

class UnicodeStrings : public ::testing::Test {
 protected:
  // If the code page could hold the Thai letters, EncodeText would leave them plain and no marker
  // would appear. The failed assertion then stops the test body from running at all.
  void SetUp() override {
    bool lossy = false;
    platform::WideToAnsi(kThai, CP_ACP, &lossy);
    ASSERT_TRUE(lossy) << "the test texts must lie outside the code page";
  }
  // The id map and the registered controls live in a process-wide instance that MergeLoad also
  // fills. Clearing it keeps one test's renumbering, and pointers to its local controls, out of
  // the next test.
  void TearDown() override { CUnicodeIdxStringCopyControlsMG::GetInstance().Clear(); }

  CUnicodeStringMG m_table;
};

}  // namespace

TEST_F(UnicodeStrings, RepresentableTextsStayPlain) {
  CString out = "before";
  // Null and empty texts return 0 and leave the output as it was, whereas a representable text,
  // further down, replaces it. The last argument chooses the marker kind: TRUE for inline, FALSE
  // for a table index.
  EXPECT_EQ(m_table.EncodeText(nullptr, out, TRUE), 0);
  EXPECT_EQ(m_table.EncodeText(u"", out, FALSE), 0);
  EXPECT_STREQ(out, "before");
  EXPECT_EQ(m_table.EncodeText(u"ABC", out, FALSE), 0);
  EXPECT_STREQ(out, "ABC");
  EXPECT_EQ(m_table.EncodeText(u"\u4E2D\u6587", out, TRUE), 0) << "Chinese is in the code page";
  EXPECT_EQ(m_table.GetEntryCount(), 0);

  // The second argument decides what happens to text without a marker: FALSE gives null, TRUE
  // gives the text itself widened.
  EXPECT_EQ(m_table.DecodeText("ABC", FALSE), nullptr);
  EXPECT_EQ(Text(m_table.DecodeText("ABC", TRUE)), u"ABC");
  EXPECT_EQ(m_table.DecodeText(nullptr, TRUE), nullptr);
  // The prefix alone, or with a 7-digit id, is too short to be a marker.
  const std::string nineteen = kIndexPrefix + "0000001";
  EXPECT_FALSE(CUnicodeStringMG::IsMarker(nineteen.c_str()));
  EXPECT_EQ(m_table.DecodeText(nineteen.c_str(), FALSE), nullptr);
  // The eighth digit brings the length to 20, the shortest that counts as a marker.
  EXPECT_TRUE(CUnicodeStringMG::IsMarker((nineteen + "1").c_str()));
}

TEST_F(UnicodeStrings, InlineMarkersRoundTrip) {
  CString out;
  EXPECT_NE(m_table.EncodeText(u"\u0E01", out, TRUE), 0);
  EXPECT_EQ(std::string(out), kInlinePrefix + "00010E01");
  EXPECT_EQ(Text(m_table.DecodeText(out, FALSE)), u"\u0E01");

  // One unrepresentable letter puts the whole text into the marker, including its ASCII and
  // Chinese parts. The emoji is a surrogate pair and counts as two units, so this text has 16
  // units and its marker 80 characters.
  const std::u16string mixed = u"Pump " + kThai + u" \u4E2D \U0001F600 end";
  ASSERT_NE(m_table.EncodeText(mixed.c_str(), out, TRUE), 0);
  EXPECT_EQ(out.GetLength(), 16 + 4 * static_cast<int>(mixed.size()));
  EXPECT_EQ(Text(m_table.DecodeText(out, FALSE)), mixed);
  EXPECT_EQ(m_table.GetEntryCount(), 0) << "inline markers need no table";

  // Longer texts keep their first 4096 units.
  std::u16string huge(5000, u'\u0E03');
  ASSERT_NE(m_table.EncodeText(huge.c_str(), out, TRUE), 0);
  EXPECT_EQ(std::string(out).substr(12, 4), "4096");
  EXPECT_EQ(out.GetLength(), 16 + 4 * 4096);
}

// The decoded text lives in a buffer of 2000 units: a marker that announces more, or
// carries fewer units than it announces, decodes to what fits and what is there.
TEST_F(UnicodeStrings, InlineDecodingStaysInItsBuffer) {
  struct Case {
    const char* what;
    std::string marker;
    std::size_t expectedLength;
  };
  std::string units3000;
  for (int i = 0; i < 3000; ++i) units3000 += "0E04";
  // The limit of 1999 leaves one of the buffer's 2000 units for the terminator. The first case
  // carries all 4096 units it announces, 3000 and another 1096, and is still cut to the buffer.
  const Case cases[] = {
      {"4096 units", kInlinePrefix + "4096" + units3000 + units3000.substr(0, 4 * 1096), 1999},
      {"9999 announced, 3000 there", kInlinePrefix + "9999" + units3000, 1999},
      {"5 announced, 2 there", kInlinePrefix + "0005" + "0E040E04", 2},
      {"a unit cut short", kInlinePrefix + "0003" + "0E040E040E0", 2},
      {"count not a number", kInlinePrefix + "00x2" + "0E040E04", 0},
  };
  for (const Case& c : cases) {
    const std::u16string decoded = Text(m_table.DecodeText(c.marker.c_str(), FALSE));
    EXPECT_EQ(decoded.size(), c.expectedLength) << c.what;
    // The right length alone could hide stale or misread units, so every decoded unit must also be
    // the repeated letter.
    EXPECT_EQ(decoded.find_first_not_of(u'\u0E04'), std::u16string::npos) << c.what;
  }
}

// Where a marker ends inside a longer text (a printed line carries one among other text):
// after the units it announces, even when hex digits follow, or after the units it carries.
TEST_F(UnicodeStrings, MarkerLengthEndsWhereTheMarkersUnitsEnd) {
  struct Case {
    const char* what;
    std::string text;
    int expected;
  };
  // In the second case BEEF would pass as another unit, but the count of 2 ends the marker after
  // 24 characters. With an unreadable count only the 12-character prefix belongs to the marker.
  const Case cases[] = {
      {"plain text", "Pump 1", 0},
      {"inline, hex digits after", kInlinePrefix + "0002" + "0E010E02" + "BEEF | COM1", 16 + 8},
      {"inline, fewer units than announced", kInlinePrefix + "0005" + "0E01" + " | x", 16 + 4},
      {"inline, a unit cut short", kInlinePrefix + "0002" + "0E010E0", 16 + 4},
      {"inline, count not a number", kInlinePrefix + "00x2" + "0E01", 12},
      {"index, text after", IndexMarker(7) + "0E01", 20},
      {"prefix too short for a marker", kIndexPrefix + "0000001", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CUnicodeStringMG::MarkerLength(c.text.c_str()), c.expected) << c.what;
}

TEST_F(UnicodeStrings, IndexMarkersShareEntriesOfEqualText) {
  CString first;
  CString again;
  CString other;
  ASSERT_NE(m_table.EncodeText(kThai.c_str(), first, FALSE), 0);
  EXPECT_EQ(std::string(first), IndexMarker(1));
  // Encoding the same text again finds the existing entry, so the marker repeats and no id is used
  // up.
  m_table.EncodeText(kThai.c_str(), again, FALSE);
  EXPECT_STREQ(again, first);
  m_table.EncodeText(u"\u0E03", other, FALSE);
  EXPECT_EQ(std::string(other), IndexMarker(2));
  EXPECT_EQ(m_table.GetEntryCount(), 2);

  EXPECT_EQ(Text(m_table.DecodeText(first, FALSE)), kThai);
  EXPECT_EQ(Text(m_table.DecodeText(other, TRUE)), u"\u0E03");
  // An unknown id or a bad hex digit gives null even with TRUE: a text with the index prefix is
  // not handed back as plain text.
  EXPECT_EQ(m_table.DecodeText(IndexMarker(3).c_str(), TRUE), nullptr);
  EXPECT_EQ(m_table.DecodeText((kIndexPrefix + "0000000G").c_str(), TRUE), nullptr);

  // A long entry decodes to the buffer's 1999 units.
  const std::u16string longText(3000, u'\u0E05');
  m_table.EncodeText(longText.c_str(), other, FALSE);
  EXPECT_EQ(Text(m_table.DecodeText(other, FALSE)), longText.substr(0, 1999));

  // Emptying the table also restarts the ids, so markers made earlier no longer resolve and their
  // ids can be given to other texts.
  m_table.RemoveAll();
  EXPECT_EQ(m_table.GetNextId(), 0u);
  EXPECT_EQ(m_table.DecodeText(first, FALSE), nullptr);
}

TEST_F(UnicodeStrings, ReplaceIndexRewritesOnlyTheNamedId) {
  // The id is overwritten in place, which works because old and new ids both take eight digits and
  // the length stays the same. The caller must pass a writable buffer.
  std::string marker = IndexMarker(0x1A);
  EXPECT_FALSE(CUnicodeStringMG::ReplaceIndex(marker.data(), 0x1B, 0x2C));
  EXPECT_TRUE(CUnicodeStringMG::ReplaceIndex(marker.data(), 0x1A, 0xABCDEF12));
  EXPECT_EQ(marker, IndexMarker(0xABCDEF12));
  std::string plain = "Plain text that is long enough";
  EXPECT_FALSE(CUnicodeStringMG::ReplaceIndex(plain.data(), 0, 1));
  // The eight characters after this prefix are valid hex digits too, so the prefix is what keeps
  // an inline marker from being renumbered.
  std::string inlineMarker = kInlinePrefix + "00010E01";
  EXPECT_FALSE(CUnicodeStringMG::ReplaceIndex(inlineMarker.data(), 0x30303130, 1));
  EXPECT_EQ(std::string(CUnicodeStringMG::GetIndexMarkerPrefix()), kIndexPrefix);
}

TEST_F(UnicodeStrings, SaveWritesOnlyTheUsedEntries) {
  EXPECT_EQ(Saved(m_table), Bytes());
  const Bytes table = Table({{5, u"\u0E05"}, {9, u"\u0E09\u0E0A"}});
  ASSERT_EQ(m_table.Load(table.data(), static_cast<UINT>(table.size())), static_cast<int>(table.size()));
  EXPECT_EQ(Saved(m_table), Bytes()) << "nothing marked used";

  // Marking an id twice still saves its entry once, and plain or inline texts mark nothing, since
  // they refer to no entry.
  m_table.MarkTextUsed(IndexMarker(9).c_str());
  m_table.MarkTextUsed(IndexMarker(9).c_str());
  m_table.MarkTextUsed("plain");
  m_table.MarkTextUsed((kInlinePrefix + "00010E01").c_str());
  EXPECT_EQ(Saved(m_table), Table({{9, u"\u0E09\u0E0A"}}));

  // A marked id that names no entry adds nothing to the record, and alone writes none.
  m_table.MarkTextUsed(IndexMarker(77).c_str());
  // Saving leaves the marks in place: entry 9 is written again without being marked anew, until
  // ClearUsedMarks drops it.
  EXPECT_EQ(Saved(m_table), Table({{9, u"\u0E09\u0E0A"}}));
  m_table.ClearUsedMarks();
  m_table.MarkTextUsed(IndexMarker(77).c_str());
  EXPECT_EQ(Saved(m_table), Bytes());

  m_table.ClearUsedMarks();
  m_table.MarkTextUsed(IndexMarker(5).c_str());
  m_table.MarkTextUsed(IndexMarker(9).c_str());
  const Bytes both = Saved(m_table);
  EXPECT_EQ(both, table);
  // The record needs 18 + 12 + 14 = 44 bytes, so a 40-byte buffer is refused with 0 rather than
  // filled in part.
  BYTE small[40] = {};
  EXPECT_EQ(m_table.Save(small, sizeof(small)), 0);
}

TEST_F(UnicodeStrings, LoadContinuesTheIdsAndRoundTrips) {
  CString out;
  m_table.EncodeText(u"\u0E10", out, FALSE);
  m_table.MarkTextUsed(out);
  const Bytes table = Table({{3, u"\u0E03"}, {12, u"\u0E0C"}});
  // Load replaces what the table held: the entry encoded above is gone and only the two loaded
  // ones count.
  ASSERT_EQ(m_table.Load(table.data(), static_cast<UINT>(table.size())), static_cast<int>(table.size()));
  EXPECT_EQ(m_table.GetEntryCount(), 2);
  // The value is the last id in use, taken here from the highest loaded id; the next new text gets
  // one more, 13.
  EXPECT_EQ(m_table.GetNextId(), 12u);
  EXPECT_EQ(Saved(m_table), Bytes()) << "loading drops the used marks";
  m_table.EncodeText(u"\u0E0D", out, FALSE);
  EXPECT_EQ(std::string(out), IndexMarker(13));

  m_table.MarkTextUsed(IndexMarker(3).c_str());
  m_table.MarkTextUsed(IndexMarker(12).c_str());
  m_table.MarkTextUsed(IndexMarker(13).c_str());
  const Bytes saved = Saved(m_table);
  CUnicodeStringMG again;
  ASSERT_EQ(again.Load(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
  // Marks are not part of the record, so the reloaded table needs its own before it saves
  // anything.
  for (DWORD id : {3u, 12u, 13u}) again.MarkTextUsed(IndexMarker(id).c_str());
  EXPECT_EQ(Saved(again), saved);
  EXPECT_EQ(Text(again.GetTextById(13)), u"\u0E0D");
}

TEST_F(UnicodeStrings, RefusedAndDamagedTables) {
  const Bytes good = Table({{4, u"\u0E04\u0E05"}, {6, u"\u0E06"}});
  Bytes otherMagic = good;
  // One flipped bit in the second header word is enough for the table to be refused.
  otherMagic[5] ^= 1;
  const Bytes empty = Header(0);
  const Bytes shortHeader(good.begin(), good.begin() + 17);
  const Bytes* refused[] = {&otherMagic, &empty, &shortHeader};
  for (const Bytes* record : refused) {
    CUnicodeStringMG table;
    CString out;
    // The table holds an entry beforehand to show that a refused Load or MergeLoad leaves its
    // content and its markers intact.
    table.EncodeText(kThai.c_str(), out, FALSE);
    EXPECT_EQ(table.Load(record->data(), static_cast<UINT>(record->size())), 0);
    EXPECT_EQ(table.MergeLoad(record->data(), static_cast<UINT>(record->size())), 0);
    EXPECT_EQ(table.GetEntryCount(), 1);
    EXPECT_EQ(Text(table.DecodeText(out, FALSE)), kThai);
  }

  // Cut anywhere, the table reads up to the damage and never reports more than it read.
  for (std::size_t size = 18; size <= good.size(); ++size) {
    CUnicodeStringMG table;
    const int used = table.Load(good.data(), static_cast<UINT>(size));
    EXPECT_GE(used, 18) << size;
    EXPECT_LE(used, static_cast<int>(size)) << size;
  }
  // An entry whose text is cut off is kept with an empty text; only its head counts as read.
  CUnicodeStringMG table;
  // The cut leaves three of the first text's four bytes. The entry keeps its announced length of 2
  // although its text is empty, so length and text can differ after a damaged load.
  EXPECT_EQ(table.Load(good.data(), 18 + 10 + 3), 18 + 10);
  ASSERT_EQ(table.GetEntryCount(), 1);
  EXPECT_EQ(table.GetEntryAt(0)->length, 2);
  EXPECT_EQ(Text(table.GetTextById(4)), u"");

  // A count larger than the entries stops at the first bytes that are no entry; an entry
  // of length 0 adds nothing.
  Bytes padded = Header(60000);
  PutEntry(padded, 8, u"");
  PutEntry(padded, 9, u"\u0E09");
  padded.insert(padded.end(), {1, 2, 3, 4, 5});
  // The empty entry's head still counts as read, hence 18 + 10 + 12 = 40; the five stray bytes do
  // not.
  EXPECT_EQ(table.Load(padded.data(), static_cast<UINT>(padded.size())), 18 + 10 + 12);
  EXPECT_EQ(table.GetEntryCount(), 1);
  EXPECT_EQ(table.GetNextId(), 9u);
}

TEST_F(UnicodeStrings, MergeRenumbersPastedEntries) {
  const Bytes project = Table({{1, u"\u0E01"}, {2, u"\u0E02"}});
  ASSERT_GT(m_table.Load(project.data(), static_cast<UINT>(project.size())), 0);

  // Pasted: a text the project has under another id, one it has under the same id, and a
  // new one whose id the project uses for something else.
  const Bytes pasted = Table({{7, u"\u0E01"}, {2, u"\u0E02"}, {1, u"\u0E10"}});
  ASSERT_EQ(m_table.MergeLoad(pasted.data(), static_cast<UINT>(pasted.size())), static_cast<int>(pasted.size()));
  EXPECT_EQ(m_table.GetEntryCount(), 3);
  EXPECT_EQ(Text(m_table.GetTextById(3)), u"\u0E10");
  const CUnicodeIdxStringCopyControlsMG& copies = CUnicodeIdxStringCopyControlsMG::GetInstance();
  // Text decides the match, not the id: 7 becomes the project's 1, and the new text under 1 gets
  // the next free id, 3. Id 2 keeps its number and so has no place in the map.
  const std::map<DWORD, DWORD> expected = {{7, 1}, {1, 3}};
  EXPECT_EQ(copies.GetIdMap(), expected);
}

// Renumbering one pasted id onto an id that a later pasted entry gives up must not carry
// the first text along to the second renumbering.
TEST_F(UnicodeStrings, PastedMarkersAreRenumberedOnceFromTheCompleteTable) {
  const Bytes project = Table({{1, u"\u0E01"}, {2, u"\u0E02"}});
  ASSERT_GT(m_table.Load(project.data(), static_cast<UINT>(project.size())), 0);

  // The pasted controls' texts: id 2 is new text (becomes 3), id 3 is the project's id 1.
  const Bytes pasted = Table({{2, u"\u0E20"}, {3, u"\u0E01"}});
  std::string newText = IndexMarker(2);
  std::string knownText = IndexMarker(3);
  CString plain = "plain";
  CString knownAsCString = knownText.c_str();

  // The merge only fills the map with 2 to 3 and 3 to 1; the markers change later, in RemapText.
  // Renumbering during the merge would take the first marker from 2 to 3 and on to 1, the wrong
  // text. For the same reason each marker may be remapped only once.
  ASSERT_GT(m_table.MergeLoad(pasted.data(), static_cast<UINT>(pasted.size())), 0);
  const CUnicodeIdxStringCopyControlsMG& copies = CUnicodeIdxStringCopyControlsMG::GetInstance();
  EXPECT_TRUE(copies.RemapText(newText.data()));
  EXPECT_TRUE(copies.RemapText(knownText.data()));
  EXPECT_TRUE(copies.RemapText(knownAsCString));
  EXPECT_FALSE(copies.RemapText(plain));
  EXPECT_FALSE(copies.RemapText(nullptr));

  EXPECT_EQ(newText, IndexMarker(3));
  EXPECT_EQ(Text(m_table.DecodeText(newText.c_str(), FALSE)), u"\u0E20");
  EXPECT_EQ(knownText, IndexMarker(1));
  EXPECT_EQ(std::string(knownAsCString), IndexMarker(1));
  EXPECT_EQ(Text(m_table.DecodeText(knownText.c_str(), FALSE)), u"\u0E01");
  EXPECT_EQ(copies.MapId(1), 1u) << "ids the merge left alone stay";
}

TEST_F(UnicodeStrings, PasteKeepsOnlyControlsThatHoldTableReferences) {
  CUnicodeIdxStringCopyControlsMG& copies = CUnicodeIdxStringCopyControlsMG::GetInstance();
  CControlBase curve(nullptr, 1);
  CControlBase button(nullptr, 1);
  CControlBase historyList(nullptr, 1);
  curve.SetType(20);
  button.SetType(8);
  historyList.SetType(24);
  // Types 20 and 24 are kept in the order registered, while type 8 and a null pointer are ignored.
  // The cast gives the list a single element type.
  for (CControlBase* control : {&curve, &button, &historyList, static_cast<CControlBase*>(nullptr)}) {
    copies.RegisterControl(control);
  }
  ASSERT_EQ(copies.GetControlCount(), 2);
  EXPECT_EQ(copies.GetControlAt(0), &curve);
  EXPECT_EQ(copies.GetControlAt(1), &historyList);
  EXPECT_EQ(copies.GetControlAt(2), nullptr);
  // Adds a mapping by hand so that Clear has both a control list and an id map to empty.
  copies.RemapIndex(4, 5);
  copies.Clear();
  EXPECT_EQ(copies.GetControlCount(), 0);
  EXPECT_TRUE(copies.GetIdMap().empty());
}
