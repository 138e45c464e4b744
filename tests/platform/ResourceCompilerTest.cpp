// The resource compiler (tools/rescomp), run by its path as the build runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "platform/win/ResourceImage.h"

namespace {

using resource_test::CTemporaryFolder;
using resource_test::ReadFile;
using resource_test::WriteFile;

// Runs the resource compiler as a separate process on small manifests and checks its exit code,
// its error text and the bytes of the image it writes. A test writes the manifest and its inputs
// into a temporary folder, calls Compile, and then either parses test.img or searches the captured
// error output. Inputs must be on disk before the run, and an image is read only after an exit
// code of 0. Faulty input is tested through tables of cases, each compiled in a folder of its own
// so that no file carries over.
const std::string kTwoTables = "STRINGTABLE 1033 en.txt\nSTRINGTABLE 2052 zh.txt\n";

// The folder also receives the captured output, as run.out and run.err. An exit code of -1 means
// that the compiler did not end normally, so tests for a reported error compare with exactly 1.
resource_test::RunResult Compile(const CTemporaryFolder& folder) {
  return resource_test::Run({TAVOLEX_RESCOMP, (folder / "test.res.txt").string(), (folder / "test.img").string()},
                            folder.Path());
}

// Finds one string block by type 6 (RT_STRING), block number and language and returns a copy of
// its bytes, which stays valid after the image is gone. Failures come back as text, so a failed
// comparison shows whether the image was unreadable or the block absent.
std::string Block(const std::vector<BYTE>& image, WORD block, LANGID language) {
  platform::ResourceImage parsed;
  std::string problem;
  if (!platform::ParseResourceImage(image.data(), image.size(), parsed, problem)) return "unreadable: " + problem;
  for (const platform::ResourceImageEntry& entry : parsed.entries) {
    if (entry.type == platform::CResourceName(WORD{6}) && entry.name == platform::CResourceName(block) &&
        entry.language == language)
      return std::string(reinterpret_cast<const char*>(entry.data), entry.size);
  }
  return "missing";
}

// An empty string is stored as its 16-bit zero count alone, so 14 unused ids take 28 bytes.
std::string EmptyEntries(int count) { return std::string(2 * count, '\0'); }

// The head of a PNG file as far as the compiler reads it: signature and an 8 × 4 IHDR.
const std::string kPngHead = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x08\0\0\0\x04\x08\x06\0\0\0", 29);

}  // namespace

// The ids sit on the block edges: block number is id / 16 + 1, so 0 and 15 are the first and last
// strings of block 1, and 16 and 31 those of block 2. The 14 ids between them still need their
// empty entries, since a string is found by counting through the block.
TEST(ResourceCompiler, StringTablesBecomeBlocksOfSixteenCountedStrings) {
  CTemporaryFolder folder;
  WriteFile(folder / "test.res.txt", "# test\n" + kTwoTables);
  // The blank line and the comment must be skipped without ending the table. The file itself holds
  // the two characters \n after Hi and a doubled backslash before its last line end; these become
  // one line feed and one backslash.
  WriteFile(folder / "en.txt", "0\tA\n15\t\xE4\xB8\xAD\n\n# a comment\n16\tHi\\n\n31\t\\\\\n");
  // This table ends its lines with CR LF. The carriage return must not become part of a text,
  // which the exact byte counts below would reveal.
  WriteFile(folder / "zh.txt", "0\t\xE7\x94\xB2\r\n15\t\xE4\xB8\xAD\r\n16\t\xE4\xB9\x99\r\n31\t\xF0\x9F\x98\x80\r\n");
  const auto run = Compile(folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string image = ReadFile(folder / "test.img");
  const std::vector<BYTE> bytes(image.begin(), image.end());

  // Block 1 holds ids 0-15, block 2 ids 16-31: a 16-bit count, then UTF-16LE units.
  EXPECT_EQ(Block(bytes, 1, 1033), std::string("\x01\x00" "A\x00", 4) + EmptyEntries(14) +
                                       std::string("\x01\x00\x2D\x4E", 4));
  // The count is 3 because the escape has become one unit, U+000A, by the time it is counted.
  EXPECT_EQ(Block(bytes, 2, 1033), std::string("\x03\x00" "H\x00" "i\x00" "\x0A\x00", 8) + EmptyEntries(14) +
                                       std::string("\x01\x00" "\\\x00", 4));
  EXPECT_EQ(Block(bytes, 1, 2052), std::string("\x01\x00\x32\x75", 4) + EmptyEntries(14) +
                                       std::string("\x01\x00\x2D\x4E", 4));
  // Counts are in UTF-16 units, not characters: U+1F600 needs the surrogate pair D83D DE00, so its
  // count is 2.
  EXPECT_EQ(Block(bytes, 2, 2052), std::string("\x01\x00\x59\x4E", 4) + EmptyEntries(14) +
                                       std::string("\x02\x00\x3D\xD8\x00\xDE", 6));
  // No id from 32 to 47 is in use, so block 3 is left out rather than written with sixteen empty
  // strings.
  EXPECT_EQ(Block(bytes, 3, 1033), "missing");
}

TEST(ResourceCompiler, FaultyInputIsABuildErrorNamingFileAndLine) {
  // One unit more than the largest length a 16-bit count can hold.
  const std::string longText(65536, 'a');
  struct Case {
    const char* what;
    std::string manifest;
    std::string english;
    std::string chinese;
    // Matched as a substring, so a case can leave out the folder in front of a file name and the
    // rest of a long message. The number after the file name is a line counted from 1; faults of a
    // whole table, such as ids that differ between languages, have none.
    std::string expected;  // in the error output
  } const cases[] = {
      {"duplicate id", kTwoTables, "5\ta\n5\tb\n", "5\tc\n", "en.txt:2: duplicate id 5 (first at"},
      {"no tab", kTwoTables, "5 a\n", "5\tc\n", "en.txt:1: expected <id><TAB><text>"},
      {"id too large", kTwoTables, "65536\ta\n", "65536\tc\n", "en.txt:1: id 65536 is above 65535"},
      {"unknown escape", kTwoTables, "5\ta\\q\n", "5\tc\n", "en.txt:1: unknown escape \\q"},
      {"lone backslash", kTwoTables, "5\ta\\\n", "5\tc\n", "en.txt:1: a lone backslash"},
      {"bad UTF-8", kTwoTables, "5\tok\n", "5\t\xC3\x28\n", "zh.txt:1: the text is not valid UTF-8"},
      {"empty text", kTwoTables, "5\t\n", "5\tc\n", "en.txt:1: empty text"},
      {"text too long", kTwoTables, "5\t" + longText + "\n", "5\tc\n", "longer than 65535 UTF-16 units"},
      {"ids differ", kTwoTables, "1\ta\n2\tb\n3\tc\n", "1\td\n", "zh.txt: lacks ids that another string table has: 2, 3"},
      {"missing table", "STRINGTABLE 1033 none.txt\n", "", "", "none.txt: cannot read the string table"},
      {"missing file", "BIN 5 0 none.bin\n", "", "", "test.res.txt:1: cannot read"},
      {"not a PNG", "PNG 5 0 en.txt\n", "5\ta\n", "", "en.txt is not a PNG file"},
      {"unknown type", "BMP 5 0 en.txt\n", "5\ta\n", "", "test.res.txt:1: unknown resource type 'BMP'"},
      {"bad language", "BIN 5 1031 en.txt\n", "5\ta\n", "", "test.res.txt:1: bad language '1031'"},
      {"listed twice", "BIN 5 0 en.txt\nBIN 5 0 zh.txt\n", "5\ta\n", "5\ta\n", "test.res.txt:2: BIN 5 in language 0"},
      {"hot spot off the cursor", "CURSOR 160 0 8 2 en.txt\n", kPngHead, "", "the hot spot (8, 2) lies outside the 8x4 picture"},
      {"cursor without hot spot", "CURSOR 160 0 en.txt\n", kPngHead, "", "test.res.txt:1: expected CURSOR <name>"},
      {"cursor not a PNG", "CURSOR 160 0 1 1 zh.txt\n", "", "5\ta\n", "zh.txt is not a PNG file"},
      {"icon not a PNG", "ICON 5000 0 zh.txt\n", "", "5\ta\n", "zh.txt is not a PNG file"},
      {"cursor listed twice", "CURSOR 9 0 1 1 en.txt\nCURSOR 9 0 2 2 en.txt\n", kPngHead, "", "test.res.txt:2: CURSOR 9 in language 0"},
  };
  for (const Case& c : cases) {
    CTemporaryFolder folder;
    WriteFile(folder / "test.res.txt", c.manifest);
    // An empty column creates no file at all.
    if (!c.english.empty()) WriteFile(folder / "en.txt", c.english);
    if (!c.chinese.empty()) WriteFile(folder / "zh.txt", c.chinese);
    const auto run = Compile(folder);
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.what << ": " << run.err;
    // A failed run must not leave a partial image behind, which a later build step could take for
    // a finished one.
    EXPECT_FALSE(std::filesystem::exists(folder / "test.img")) << c.what;
  }
}

TEST(ResourceCompiler, BitmapsLoseTheirFileHeaderAndDepfileListsEveryInput) {
  CTemporaryFolder folder;
  WriteFile(folder / "test.res.txt", "2 189 0 tiny.bmp\nBIN 7 2052 data.bin\n");
  // A bitmap file starts with a 14-byte header, here "BM" and 12 zero bytes. Only what follows it
  // belongs in the resource, so three bytes remain.
  WriteFile(folder / "tiny.bmp", std::string("BM") + std::string(12, '\0') + "DIB");
  WriteFile(folder / "data.bin", "xyz");
  // Compile passes no dependency file, so the tool is run directly with that path as a third
  // argument.
  const auto run = resource_test::Run({TAVOLEX_RESCOMP, (folder / "test.res.txt").string(),
                                       (folder / "test.img").string(), (folder / "test.d").string()},
                                      folder.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string image = ReadFile(folder / "test.img");
  platform::ResourceImage parsed;
  std::string problem;
  ASSERT_TRUE(platform::ParseResourceImage(reinterpret_cast<const BYTE*>(image.data()), image.size(), parsed, problem));
  ASSERT_EQ(parsed.entries.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(parsed.entries[0].data), parsed.entries[0].size), "DIB");

  const std::string depfile = ReadFile(folder / "test.d");
  // The manifest counts as an input too: a change to any of the three has to cause a rebuild.
  for (const char* input : {"test.res.txt", "tiny.bmp", "data.bin"})
    EXPECT_NE(depfile.find((folder / input).string()), std::string::npos) << input;
}

// Both kinds of script are compiled from menu.txt, so that name also starts the accelerator
// errors. The reported line is where the fault belongs: an unclosed POPUP is reported at its
// opening line, an empty one at its END, and a menu without items with no line at all.
TEST(ResourceCompiler, MenusAndAcceleratorsAreCheckedScripts) {
  struct Case {
    const char* what;
    const char* type;
    std::string script;
    std::string expected;  // in the error output; empty: compiles
  } const cases[] = {
      {"a menu", "MENU", "POPUP \"A\"\n  ITEM 1 \"One\" GRAYED CHECKED\n  SEPARATOR\nEND\nITEM 2 \"Two\"\n", ""},
      {"unknown flag", "MENU", "POPUP \"A\"\n  ITEM 1 \"One\" BOLD\nEND\n", "menu.txt:2: unknown flag 'BOLD'"},
      {"id not a number", "MENU", "ITEM ID_NEW \"New\"\n", "menu.txt:1: expected ITEM <command 1..65535>"},
      {"id zero", "MENU", "ITEM 0 \"New\"\n", "menu.txt:1: expected ITEM <command 1..65535>"},
      {"unknown statement", "MENU", "MENUITEM 1 \"New\"\n", "menu.txt:1: unknown statement 'MENUITEM'"},
      {"popup never ended", "MENU", "POPUP \"A\"\n  ITEM 1 \"One\"\n", "menu.txt:1: a POPUP without its END"},
      {"end without popup", "MENU", "ITEM 1 \"One\"\nEND\n", "menu.txt:2: END without a POPUP"},
      {"empty popup", "MENU", "POPUP \"A\"\nEND\n", "menu.txt:2: a POPUP without items"},
      {"no closing quote", "MENU", "ITEM 1 \"One\n", "menu.txt:1: a text without its closing quote"},
      {"empty menu", "MENU", "# nothing\n", "menu.txt: the menu has no items"},
      {"a table", "ACCELERATORS", "Ctrl+Shift+F12 1\n'a' 2\nAlt+Backspace 3\n", ""},
      {"unknown key", "ACCELERATORS", "Ctrl+Foo 1\n", "menu.txt:1: unknown key 'Foo'"},
      {"unknown modifier", "ACCELERATORS", "Meta+A 1\n", "menu.txt:1: unknown or repeated modifier 'Meta'"},
      {"F25", "ACCELERATORS", "F25 1\n", "menu.txt:1: unknown key 'F25'"},
      {"missing command", "ACCELERATORS", "Ctrl+A\n", "menu.txt:1: expected <keys> <command 1..65535>"},
      {"same keys twice", "ACCELERATORS", "Ctrl+A 1\nCtrl+A 2\n", "menu.txt:2: the keys Ctrl+A are already bound at"},
  };
  for (const Case& c : cases) {
    CTemporaryFolder folder;
    WriteFile(folder / "test.res.txt", std::string(c.type) + " 7 0 menu.txt\n");
    WriteFile(folder / "menu.txt", c.script);
    const auto run = Compile(folder);
    if (c.expected.empty()) {
      EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
      // A script that should compile has no error to look for, so the checks below are skipped.
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.what << ": " << run.err;
  }
}

// Each entry is four little-endian 16-bit words: flags, key, command and padding. Ctrl+C is stored
// as a virtual key with a modifier flag, while the quoted 'q' is a plain character and has
// neither. The command 57634 is 0xE122, hence the bytes 22 E1.
TEST(ResourceCompiler, AcceleratorScriptsBecomeEightByteEntries) {
  CTemporaryFolder folder;
  WriteFile(folder / "test.res.txt", "ACCELERATORS 5000 0 keys.txt\n");
  WriteFile(folder / "keys.txt", "Ctrl+C 57634\n'q' 306\n");
  ASSERT_EQ(Compile(folder).exitCode, 0);
  const std::string image = ReadFile(folder / "test.img");
  platform::ResourceImage parsed;
  std::string problem;
  ASSERT_TRUE(platform::ParseResourceImage(reinterpret_cast<const BYTE*>(image.data()), image.size(), parsed, problem))
      << problem;
  ASSERT_EQ(parsed.entries.size(), 1u);
  // Type 9 is RT_ACCELERATOR.
  EXPECT_EQ(parsed.entries[0].type, platform::CResourceName(WORD{9}));
  // FVIRTKEY|FCONTROL, 'C', 57634; then the last entry (0x80), 'q', 306.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(parsed.entries[0].data), parsed.entries[0].size),
            std::string("\x09\x00" "C\x00" "\x22\xE1" "\x00\x00" "\x80\x00" "q\x00" "\x32\x01" "\x00\x00", 16));
}

// Three kinds of fault are covered. A bad statement is reported with its line, a statement that is
// lacking altogether with the file name only, and a mismatch with the manifest by the toolbar's
// number. For the last kind, a toolbar must name the bitmap that has its own number: toolbar 7 may
// not use bitmap 8 even when the manifest lists both.
TEST(ResourceCompiler, ToolbarScriptsAreCheckedAndNeedTheirBitmap) {
  const std::string bitmap = "2 7 0 tb.bmp\n";
  struct Case {
    const char* what;
    std::string manifest;
    std::string script;
    std::string expected;  // in the error output; empty: compiles
  } const cases[] = {
      {"a toolbar", bitmap, "SIZE 16 15\nBITMAP 7\nBUTTON 1\nSEPARATOR\nBUTTON 2\n", ""},
      {"no size", bitmap, "BITMAP 7\nBUTTON 1\n", "bar.txt: the toolbar has no SIZE"},
      {"no bitmap", bitmap, "SIZE 16 15\nBUTTON 1\n", "bar.txt: the toolbar has no BITMAP"},
      {"no button", bitmap, "SIZE 16 15\nBITMAP 7\nSEPARATOR\n", "bar.txt: the toolbar has no BUTTON"},
      {"size too large", bitmap, "SIZE 300 15\nBITMAP 7\nBUTTON 1\n", "bar.txt:1: expected SIZE <width 1..256>"},
      {"size missing height", bitmap, "SIZE 16\nBITMAP 7\nBUTTON 1\n", "bar.txt:1: expected SIZE"},
      {"second size", bitmap, "SIZE 16 15\nSIZE 8 8\nBITMAP 7\nBUTTON 1\n", "bar.txt:2: a second SIZE"},
      {"button zero", bitmap, "SIZE 16 15\nBITMAP 7\nBUTTON 0\n", "bar.txt:3: expected BUTTON <command 1..65535>"},
      {"same command twice", bitmap, "SIZE 16 15\nBITMAP 7\nBUTTON 5\nSEPARATOR\nBUTTON 5\n",
       "bar.txt:5: command 5 is already on a button at"},
      {"separator with a value", bitmap, "SIZE 16 15\nBITMAP 7\nBUTTON 1\nSEPARATOR 4\n",
       "bar.txt:4: SEPARATOR takes nothing after it"},
      {"unknown statement", bitmap, "SIZE 16 15\nBITMAP 7\nBUTON 1\n", "bar.txt:3: unknown statement 'BUTON'"},
      {"bitmap of another name", bitmap + "2 8 0 tb.bmp\n", "SIZE 16 15\nBITMAP 8\nBUTTON 1\n",
       "toolbar 7 names bitmap 8"},
      {"bitmap not in the manifest", "", "SIZE 16 15\nBITMAP 7\nBUTTON 1\n", "toolbar 7 has no bitmap 7"},
  };
  for (const Case& c : cases) {
    CTemporaryFolder folder;
    WriteFile(folder / "test.res.txt", c.manifest + "TOOLBAR 7 0 bar.txt\n");
    WriteFile(folder / "bar.txt", c.script);
    // Written for every case, even when the manifest does not mention it. The last case therefore
    // fails because the bitmap is not listed, not because its file is absent.
    WriteFile(folder / "tb.bmp", std::string("BM") + std::string(60, '\0'));
    const auto run = Compile(folder);
    if (c.expected.empty()) {
      EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.what << ": " << run.err;
  }
}

// The layout is a run of 16-bit words: version, width, height, entry count and one command for
// each entry. Four words and three entries make 14 bytes. A separator is stored as command 0, a
// value the script does not allow for a button. The bitmap's number is not stored, which is why it
// has to equal the toolbar's.
TEST(ResourceCompiler, ToolbarsAreStoredInTheToolbarLayout) {
  CTemporaryFolder folder;
  WriteFile(folder / "test.res.txt", "2 7 0 tb.bmp\nTOOLBAR 7 0 bar.txt\n");
  WriteFile(folder / "bar.txt", "SIZE 16 15\nBITMAP 7\nBUTTON 57600\nSEPARATOR\nBUTTON 258\n");
  WriteFile(folder / "tb.bmp", std::string("BM") + std::string(60, '\0'));
  const auto run = Compile(folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string image = ReadFile(folder / "test.img");
  platform::ResourceImage parsed;
  std::string problem;
  ASSERT_TRUE(platform::ParseResourceImage(reinterpret_cast<const BYTE*>(image.data()), image.size(), parsed, problem));
  // Stays in place when no entry matches, so the comparison fails with a readable word.
  std::string stored = "missing";
  for (const platform::ResourceImageEntry& entry : parsed.entries)
    if (entry.type == platform::CResourceName(WORD{241}) && entry.name == platform::CResourceName(WORD{7}))
      stored = std::string(reinterpret_cast<const char*>(entry.data), entry.size);
  // Version 1, image 16 x 15, three entries: 57600, a separator, 258.
  EXPECT_EQ(stored, std::string("\x01\x00\x10\x00\x0F\x00\x03\x00\x00\xE1\x00\x00\x02\x01", 14));
}

TEST(ResourceCompiler, CursorsCarryTheirHotSpotAndIconsTheirPicture) {
  CTemporaryFolder folder;
  // (7, 3) is the last pixel of the 8 x 4 picture, the furthest hot spot still inside it, since
  // coordinates start at 0.
  WriteFile(folder / "test.res.txt", "CURSOR 160 0 7 3 pointer.png\nICON 5000 0 pointer.png\n");
  WriteFile(folder / "pointer.png", kPngHead);
  const auto run = Compile(folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string image = ReadFile(folder / "test.img");
  platform::ResourceImage parsed;
  std::string problem;
  ASSERT_TRUE(platform::ParseResourceImage(reinterpret_cast<const BYTE*>(image.data()), image.size(), parsed, problem));
  ASSERT_EQ(parsed.entries.size(), 2u);
  // The branches go by type, so either order of the two entries passes. Type 12 is RT_GROUP_CURSOR
  // and 14 RT_GROUP_ICON; only the cursor gets four bytes in front of the picture.
  for (const platform::ResourceImageEntry& entry : parsed.entries) {
    const std::string bytes(reinterpret_cast<const char*>(entry.data), entry.size);
    if (entry.type == platform::CResourceName(WORD{12})) {
      EXPECT_EQ(entry.name, platform::CResourceName(WORD{160}));
      EXPECT_EQ(bytes, std::string("\x07\0\x03\0", 4) + kPngHead);  // hot spot x, y, then the picture
    } else {
      EXPECT_EQ(entry.type, platform::CResourceName(WORD{14}));
      EXPECT_EQ(bytes, kPngHead);
    }
  }
}
