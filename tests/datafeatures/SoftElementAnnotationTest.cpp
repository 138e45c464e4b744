// The soft element notes of a project: default records from the type table, imported notes,
// edits by name, and notes cut on a character boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafeatures/SoftElementAnnotationMG.h"
#include "devices/plc/MemoryNoteManager.h"
#include "editor/SoftElementTypeTable.h"
#include "platform/win/CodePage.h"
#include "project/Project.h"
#include "support/DataFeatureWorld.h"

namespace {

// Lists the records of one type in the manager's order. The manager keeps the reading position
// itself, so MoveFirst has to come before GetNext, and a type without records gives an empty list.
std::vector<tagSoftElementNote> All(CSoftElementAnnotationMG& notes, int code) {
  std::vector<tagSoftElementNote> out;
  if (!notes.MoveFirst(code)) return out;
  tagSoftElementNote record;
  while (notes.GetNext(code, &record)) out.push_back(record);
  return out;
}

tagMemoryNote Imported(int area, int index, const std::u16string& text) {
  tagMemoryNote note;
  note.area = area;
  note.index = index;
  // Stops one unit short of the field so that its last unit stays free for the terminator.
  for (std::size_t i = 0; i < text.size() && i + 1 < tagMemoryNote::kTextUnits; ++i) note.text[i] = text[i];
  return note;
}

MemoryNoteManager Source(const std::vector<tagMemoryNote>& notes) {
  MemoryNoteManager::AreaMap areas;
  // Two notes with the same area and index collapse into one, the later replacing the earlier.
  for (const tagMemoryNote& note : notes) areas[note.area][note.index] = note;
  MemoryNoteManager manager;
  manager.ReplaceAreas(areas);
  return manager;
}

class SoftElementNotes : public ::testing::Test {
 protected:
  // The code page is shared by the whole process, so it is remembered here and put back in
  // TearDown. In page 936 a Chinese character takes two bytes, and the expected note lengths
  // depend on that.
  void SetUp() override {
    m_savedCodePage = GetACP();
    platform::SetAnsiCodePage(936);
  }
  void TearDown() override { platform::SetAnsiCodePage(m_savedCodePage); }
  data_test::CDataFeatureWorld m_world;
  UINT m_savedCodePage = 0;
};

}  // namespace

TEST(SoftElementTypes, TableRowsAndTypeIndexes) {
  // The position in this list is the type code.
  const char* prefixes[] = {"M", "X", "Y", "S", "B", "D", "T", "C", "F", "V", "Z"};
  for (int code = 0; code <= 10; ++code) {
    const tagSoftElementType* row = SoftElementTypeTable::Find(code);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->prefix, prefixes[code]);
  }
  // B has a row but no addresses. X has 512, which in octal run from X0 to X777.
  EXPECT_EQ(SoftElementTypeTable::GetAddressCount(*SoftElementTypeTable::Find(4)), 0);
  EXPECT_EQ(SoftElementTypeTable::GetAddressCount(*SoftElementTypeTable::Find(1)), 512);
  EXPECT_EQ(SoftElementTypeTable::Find(11), nullptr);
  // Type indexes pass over B, code 4: index 4 is code 5 and index 9 is code 10. Indexes outside 0
  // to 9, here 10 and -1, give 254.
  const int codes[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 254, 254};
  const int indexes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(CSoftElementAnnotationMG::TypeIndexToCode(indexes[i]), codes[i]);
  CString text = "unchanged";
  EXPECT_EQ(CSoftElementAnnotationMG::GetTypePrefix(10, text), 0);
  EXPECT_STREQ(text, "unchanged");
  // The prefix is looked up by type index, so 4 gives D and not B.
  EXPECT_EQ(CSoftElementAnnotationMG::GetTypePrefix(4, text), 1);
  EXPECT_STREQ(text, "D");
  // The name format goes by type code instead: 8 gives F, whereas type index 8 stands for code 9,
  // V.
  CSoftElementAnnotationMG::GetNameFormat(2, text);
  EXPECT_STREQ(text, "Y%o");
  CSoftElementAnnotationMG::GetNameFormat(8, text);
  EXPECT_STREQ(text, "F%d");
  int code = 99;
  // An unknown prefix returns 0 and leaves the code at 99. B is found below even though no type
  // index leads to it.
  EXPECT_EQ(CSoftElementAnnotationMG::FindTypeByPrefix(&code, "Q12", 1), 0);
  EXPECT_EQ(code, 99);
  EXPECT_EQ(CSoftElementAnnotationMG::FindTypeByPrefix(&code, "B7", 1), 1);
  EXPECT_EQ(code, 4);
}

TEST_F(SoftElementNotes, ANewProjectListsDefaultNamesInAddressOrder) {
  CProject project;
  CSoftElementAnnotationMG& notes = *project.GetAnnotationMG();
  const auto x = All(notes, 1);
  ASSERT_EQ(x.size(), 512u);
  EXPECT_STREQ(x[0].name, "X0");
  EXPECT_STREQ(x[7].name, "X7");
  // X names count in octal, so address 8 is X10 and address 511 is X777, 7*64 + 7*8 + 7.
  EXPECT_STREQ(x[8].name, "X10");
  EXPECT_STREQ(x[511].name, "X777");
  EXPECT_EQ(x[15].address, 15);
  EXPECT_STREQ(x[15].note, "");
  EXPECT_EQ(notes.GetCount(5), 8512);
  EXPECT_STREQ(All(notes, 5)[100].name, "D100");
  EXPECT_EQ(notes.GetCount(0), 9008);
  EXPECT_EQ(notes.GetCount(4), 0);
  EXPECT_EQ(notes.MoveFirst(4), 0);
}

TEST_F(SoftElementNotes, EditsByNameFindTheRecord) {
  CSoftElementAnnotationMG notes;
  notes.SetNoteByName("X17", "start button");
  // The 17 in the name is octal, 8 + 7, so the note belongs to address 15.
  EXPECT_STREQ(All(notes, 1)[15].note, "start button");
  notes.SetNoteByName("D100", "speed");
  EXPECT_STREQ(All(notes, 5)[100].note, "speed");
  // No B records exist, names outside the ranges and names without a number change nothing.
  notes.SetNoteByName("B3", "x");
  // Octal 1000 is 512, one past the last X address.
  notes.SetNoteByName("X1000", "x");
  notes.SetNoteByName("D", "x");
  notes.SetNoteByName("D-1", "x");
  EXPECT_EQ(notes.GetCount(4), 0);
  // Neither "D" nor "D-1" may be read as D0.
  EXPECT_STREQ(All(notes, 5)[0].note, "");
  EXPECT_EQ(notes.GetCount(1), 512);
}

TEST_F(SoftElementNotes, ImportKeepsNamesSkipsEmptyAndCutsLongNotes) {
  CSoftElementAnnotationMG notes;
  // At 126 bytes this stays below the 127 a note can hold, so it must arrive whole.
  const std::u16string longText(126, u'a');
  std::u16string chinese = u"a";
  for (int i = 0; i < 70; ++i) chinese += u"\u4E2D";  // 2 bytes each in the system code page
  MemoryNoteManager source = Source({Imported(1, 15, u"input"), Imported(1, 4000, u"beyond"),
                                     Imported(5, 7, u""), Imported(4, 2, u"bit"), Imported(6, 1, longText),
                                     Imported(7, 3, chinese)});
  notes.ImportNotes(&source);
  const auto x = All(notes, 1);
  EXPECT_STREQ(x[15].name, "X17");
  EXPECT_STREQ(x[15].note, "input");
  // Index 4000 is outside the default X addresses, so its note becomes an extra record at the end,
  // without a name.
  ASSERT_EQ(x.size(), 513u);
  EXPECT_STREQ(x.back().name, "");
  EXPECT_STREQ(x.back().note, "beyond");
  EXPECT_STREQ(All(notes, 5)[7].note, "");
  // A B note makes the type known, so edits by name reach it from then on.
  EXPECT_EQ(notes.GetCount(4), 1);
  notes.SetNoteByName("B2", "edited");
  // The imported B2 is the only B record and so comes first in the list, although its index is 2.
  EXPECT_STREQ(All(notes, 4)[0].note, "edited");
  EXPECT_EQ(std::string(All(notes, 6)[1].note), std::string(126, 'a'));
  // "a" and 63 double-byte characters make 127 bytes; the 64th would be split.
  const std::string cut = All(notes, 7)[3].note;
  EXPECT_EQ(cut.size(), 127u);
  EXPECT_EQ(cut, "a" + platform::WideToAnsi(std::u16string(63, u'\u4E2D')));
  // Edits cut the same way, and a text of 200 bytes keeps its first 127.
  notes.SetNote(5, 0, std::string(200, 'z').c_str());
  EXPECT_EQ(std::string(All(notes, 5)[0].note), std::string(127, 'z'));
  notes.SetNote(5, 1, ("bb" + platform::WideToAnsi(std::u16string(70, u'\u4E2D'))).c_str());
  // After "bb", 62 characters bring the text to 126 bytes. The 63rd would need 128, so the cut
  // falls one byte below the limit.
  EXPECT_EQ(std::string(All(notes, 5)[1].note).size(), 126u);
}
