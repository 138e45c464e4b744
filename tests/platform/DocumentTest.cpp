// Documents through the framework's file commands: archives round trip, failed saves keep
// the old file, damaged files fail cleanly; the recent-file list, the binary profile values
// and the command line.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/RecentFileList.h"
#include "platform/win/File.h"

using app_test::AppTest;
using app_test::CNotesChild;
using app_test::CNotesDoc;
using app_test::CNotesView;

namespace {

// Takes ints so that values such as 0xFF can stand in the braces without a narrowing error. Bytes
// are pushed one at a time, so a zero is kept as data and does not end the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

}  // namespace

TEST_F(AppTest, DocumentSavesAndReopensThroughItsArchive) {
  // Sets up the recent-file list with four places; the save below is expected to put its path at
  // the front of it.
  m_app->LoadStdProfileSettings(4);
  CNotesDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetTitle(), "Note1");
  EXPECT_EQ(m_frame->GetActiveDocument(), document);
  CString frameTitle;
  m_frame->GetWindowText(frameTitle);
  EXPECT_EQ(frameTitle, "Notes - Note1");

  document->m_text = "abc";
  // The values exercise the sign and the upper bytes: -2 is stored as FE FF FF FF, and 70000,
  // which is 0x00011170, as 70 11 01 00.
  document->m_numbers = {1, -2, 70000};
  document->SetModifiedFlag();
  const std::string path = m_folder / "plan.nts";
  ASSERT_TRUE(document->DoSave(path.c_str()));
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(document->GetTitle(), "plan.nts");
  EXPECT_EQ((*m_app->m_pRecentFileList)[0], path.c_str());
  // The archive's bytes: a short string, a count and three LONGs, little-endian.
  EXPECT_EQ(test::ReadText(path), Bytes({3, 'a', 'b', 'c', 3, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,
                                         0x70, 0x11, 0x01, 0}));

  // Closing comes first so that the next open has to read the file. While the document is open,
  // the same path only activates it, as the second open below shows.
  document->OnCloseDocument();
  EXPECT_EQ(DocumentCount(), 0);
  auto* reopened = dynamic_cast<CNotesDoc*>(m_app->OpenDocumentFile(path.c_str()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->m_text, "abc");
  EXPECT_EQ(reopened->m_numbers, (std::vector<LONG>{1, -2, 70000}));
  EXPECT_FALSE(reopened->IsModified());
  EXPECT_EQ(reopened->GetPathName(), path.c_str());
  // Opening it again activates the open document instead of making a second one.
  EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), reopened);
  EXPECT_EQ(DocumentCount(), 1);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AppTest, StringsKeepTheirLengthPrefixes) {
  const std::string path = m_folder / "strings.bin";
  // 300 characters are too many for a one-byte length. The archive then writes FF and a 16-bit
  // length, 0x012C, stored as 2C 01, while the empty string before it takes a single 0.
  const CString longText(std::string(300, 'x'));
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive archive(&file, CArchive::store);
    archive << CString("") << longText << static_cast<WORD>(0xBEEF) << true << 2.5;
    // Close flushes what the archive still buffers. The end of the block then closes the file, so
    // the bytes are complete when they are read back. The file is declared before the archive
    // because the archive writes through it.
    archive.Close();
  }
  const std::string bytes = test::ReadText(path);
  EXPECT_EQ(bytes.substr(0, 4), Bytes({0, 0xFF, 0x2C, 0x01}));
  // A wide string, as a Unicode build writes it, reads back in the code page.
  test::WriteText(path, bytes + Bytes({0xFF, 0xFE, 0xFF, 2, 'h', 0, 'i', 0}));
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  CArchive archive(&file, CArchive::load);
  CString empty, text, wide;
  WORD word = 0;
  bool flag = false;
  double real = 0;
  // The archive stores no type tags for these values, so they must be read in the order and with
  // the types they were written. The appended string comes last: the marker FF FE FF, a length of
  // 2 counted in characters, then two bytes for each character.
  archive >> empty >> text >> word >> flag >> real >> wide;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(text, longText);
  EXPECT_EQ(word, 0xBEEF);
  EXPECT_TRUE(flag);
  EXPECT_EQ(real, 2.5);
  EXPECT_EQ(wide, "hi");
}

TEST_F(AppTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
  CNotesDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  const std::string path = m_folder / "kept.nts";
  test::WriteText(path, "old bytes");
  document->m_numbers = {1, 2, 3};
  document->m_failAfter = 2;
  document->SetModifiedFlag();

  struct Case {
    const char* name;
    std::string target;
    const char* words;
    std::string named;  // what the message names
  };
  // The folder that is not there is named, not the file that would be in it.
  std::vector<Case> cases = {
      {"the disk fills half way", path, "not enough room", path},
      {"the folder does not exist", m_folder / "missing/kept.nts", "missing was not found", m_folder / "missing"},
  };
  if (::geteuid() != 0) {  // the owner of every file writes anywhere
    ::mkdir((m_folder / "locked").c_str(), 0700);
    // The file goes in before the folder loses its write permission. Mode 0500 still lets the
    // folder be listed and entered, but no entry can be created in it.
    test::WriteText(m_folder / "locked/kept.nts", "old bytes");
    ::chmod((m_folder / "locked").c_str(), 0500);
    cases.push_back({"the folder is read-only", m_folder / "locked/kept.nts", "denied", m_folder / "locked/kept.nts"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    // Only the first case targets path, and it alone gets the failure part way through its three
    // numbers. The others get -1, so that their refusal has to come from the folder.
    document->m_failAfter = c.target == path ? 2 : -1;
    EXPECT_FALSE(document->DoSave(c.target.c_str()));
    // A failed save must leave the document as unsaved as before: still modified, and without the
    // path it could not write. The next case depends on that state too.
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->GetPathName().IsEmpty());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find(c.words), std::string::npos) << m_boxes[0];
    EXPECT_NE(m_boxes[0].find(c.named), std::string::npos) << m_boxes[0];
  }
  EXPECT_EQ(test::ReadText(path), "old bytes");
  // No temporary file is left beside the target.
  int entries = 0;
  for (const char* name : {"kept.nts"}) entries += test::Exists(m_folder / name);
  EXPECT_EQ(entries, 1);
  // The temporary's name is the target's name, the process id and .saving. With F_OK, access
  // returns -1 when there is no such file.
  EXPECT_EQ(::access((m_folder / ("kept.nts." + std::to_string(::getpid()) + ".saving")).c_str(), F_OK), -1);
}

// A save reaches the file a person keeps: through a link to the file it names (the link
// stays), with the file's own mode; a file this process may not write is refused like a
// read-only folder, and stays as it was.
TEST_F(AppTest, SaveWritesWhereTheFileIsAndKeepsItsMode) {
  CNotesDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  document->m_text = "new";
  ::mkdir((m_folder / "real").c_str(), 0700);
  ::mkdir((m_folder / "lnk").c_str(), 0700);
  const std::string real = m_folder / "real/kept.nts";
  const std::string link = m_folder / "lnk/kept.nts";
  test::WriteText(real, "old bytes");
  ::chmod(real.c_str(), 0600);
  // A relative link is resolved from the folder that holds it, here lnk, and not from the current
  // folder. Saving through it must therefore end up in real/kept.nts.
  ASSERT_EQ(::symlink("../real/kept.nts", link.c_str()), 0);

  ASSERT_TRUE(document->DoSave(link.c_str()));
  struct stat status {};
  // lstat describes the link itself, while the stat further down follows it to the file. Both are
  // needed to show that the link survived and that the file behind it kept its mode.
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link was replaced by a file";
  // The string new with its length, then a count of 0 in four bytes, since this document has no
  // numbers.
  EXPECT_EQ(test::ReadText(real), Bytes({3, 'n', 'e', 'w', 0, 0, 0, 0}));
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  // The mask drops the file-type bits and leaves the permission bits for the comparison.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  // The document remembers the path it was given, not the file the link leads to.
  EXPECT_EQ(document->GetPathName(), link.c_str());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "real"), {}), 1) << "a temporary is left";

  const std::string locked = m_folder / "locked.nts";
  test::WriteText(locked, "old bytes");
  ::chmod(locked.c_str(), 0444);
  // Root's override writes any file: the refusal is seen where the file is not writable.
  if (::access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "this process may write read-only files";
  m_boxes.clear();
  // The successful save above cleared the flag, so it is set again to show that a refused save
  // leaves it alone.
  document->SetModifiedFlag();
  EXPECT_FALSE(document->DoSave(locked.c_str()));
  EXPECT_TRUE(document->IsModified());
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Access to " + locked + " was denied.");
  EXPECT_EQ(test::ReadText(locked), "old bytes");
  // The mode must still be 0444: the save may not make the file writable to get its bytes in.
  ASSERT_EQ(::stat(locked.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
}

TEST_F(AppTest, DamagedFileFailsToOpenAndLeavesNothingBehind) {
  CNotesDoc* open = NewDocument();
  ASSERT_NE(open, nullptr);
  // This document stays open throughout. Its text and the count of 1 show that a failed open
  // neither disturbs it nor leaves a half-read document beside it.
  open->m_text = "unsaved";
  const std::string path = m_folder / "broken.nts";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first case holds the string a, a count of 2 and only two of the four bytes of the first
  // number. The second promises 9 characters and has 2. The third climbs through FF and FFFF to a
  // four-byte length of FFFFFFFF with one byte left in the file. The fourth repeats the marker FF
  // FE FF where a length should follow.
  const Case cases[] = {
      {"ends inside a number", Bytes({1, 'a', 2, 0, 0, 0, 5, 0})},
      {"ends inside a string", Bytes({9, 'a', 'b'})},
      {"a string longer than any file", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"two wide markers", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    test::WriteText(path, c.bytes);
    EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(DocumentCount(), 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], path + " is damaged or not in the expected format.");
  }
  EXPECT_EQ(open->m_text, "unsaved");
  EXPECT_EQ(m_app->OpenDocumentFile((m_folder / "absent.nts").c_str()), nullptr);
  EXPECT_EQ(m_boxes.back(), (m_folder / "absent.nts") + " was not found.");
}

TEST_F(AppTest, SaveQuestionFollowsTheAnswer) {
  CNotesDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  const std::string path = m_folder / "answer.nts";
  // The document has no path yet, so answering yes also needs a file name; this is the name the
  // application's prompt gives back.
  m_app->m_promptAnswer = path.c_str();
  struct Case {
    int answer;
    BOOL result;
    bool saved;
  };
  // Yes has to come last. It creates the file that the first two answers must not create, and it
  // gives the document a path, after which the question would no longer name Note1. FALSE tells
  // the caller to stop, while no lets it go on without saving.
  for (const Case& c : {Case{IDCANCEL, FALSE, false}, Case{IDNO, TRUE, false}, Case{IDYES, TRUE, true}}) {
    SCOPED_TRACE(c.answer);
    m_boxes.clear();
    m_boxAnswer = c.answer;
    document->SetModifiedFlag();
    EXPECT_EQ(document->SaveModified(), c.result);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Save changes to Note1?");
    EXPECT_EQ(test::Exists(path), c.saved);
  }
  EXPECT_EQ(document->GetPathName(), path.c_str());
  m_boxes.clear();
  EXPECT_TRUE(document->SaveModified());  // nothing changed: no question
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AppTest, RecentFilesLiveInTheProfile) {
  m_app->LoadStdProfileSettings(4);
  CRecentFileList& list = *m_app->m_pRecentFileList;
  // With four places, the list is c, b, a after three names. A.NTS takes the place of a.nts at the
  // front, giving A, c, b; e and f then push in before them, and b falls off the end.
  for (const char* path : {"/d/a.nts", "/d/b.nts", "/d/c.nts", "/d/A.NTS", "/d/e.nts", "/d/f.nts"})
    m_app->AddToRecentFileList(path);
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list[0], "/d/f.nts");
  EXPECT_EQ(list[1], "/d/e.nts");
  EXPECT_EQ(list[2], "/d/A.NTS");  // the same name in other letters moved up, not added
  EXPECT_EQ(list[3], "/d/c.nts");
  // Removing e.nts moves the later entries up by one and leaves the last place empty. The profile
  // written by ExitInstance therefore has no File4 line.
  list.Remove(1);
  EXPECT_EQ(list[1], "/d/A.NTS");
  EXPECT_TRUE(list[3].IsEmpty());
  EXPECT_EQ(m_app->ExitInstance(), 0);
  EXPECT_EQ(test::ReadText(m_folder / "home/Notes.INI"),
            "[Recent File List]\r\nFile1=/d/f.nts\r\nFile2=/d/A.NTS\r\nFile3=/d/c.nts\r\n");

  // The commands: an entry enables its command with its file name; free slots are grey.
  CCmdUI item;
  // The distance from ID_FILE_MRU_FILE1 is the index in the list. Three entries remain, so index 2
  // has a file and index 3 is free.
  item.m_nID = ID_FILE_MRU_FILE1 + 2;
  item.DoUpdate(m_app.get(), TRUE);
  EXPECT_TRUE(item.m_bEnabled);
  item.m_nID = ID_FILE_MRU_FILE1 + 3;
  item.DoUpdate(m_app.get(), TRUE);
  EXPECT_FALSE(item.m_bEnabled);

  // A recent file that no longer opens leaves the list.
  m_app.reset();
  // The old application is destroyed on the line above because make_unique would otherwise build
  // the new one while the old still lived. The new one has only the profile to learn the recent
  // files from.
  m_app = std::make_unique<app_test::CNotesApp>();
  m_app->m_pMainWnd = m_frame;
  m_template = new CMultiDocTemplate(0, RUNTIME_CLASS(CNotesDoc), RUNTIME_CLASS(CNotesChild),
                                     RUNTIME_CLASS(CNotesView));
  m_app->AddDocTemplate(m_template);
  m_app->LoadStdProfileSettings(4);
  EXPECT_EQ((*m_app->m_pRecentFileList)[2], "/d/c.nts");
  // The first entry, /d/f.nts, does not exist, so opening it fails and the next entry moves to the
  // front.
  m_frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
  EXPECT_EQ((*m_app->m_pRecentFileList)[0], "/d/A.NTS");
}

// A name given relative to the current folder is kept whole; a relative name an older profile
// kept is not read; entries of one file name show the folders that tell them apart.
TEST_F(AppTest, RecentFilesKeepWholePathsAndTellSameNamesApart) {
  std::filesystem::create_directories(m_folder / "home");
  test::WriteText(m_folder / "home/Notes.INI",
                  "[Recent File List]\r\nFile1=../jobs/plant.nts\r\nFile2=/a/jobs/plant.nts\r\n"
                  "File3=/b/old/plant.nts\r\nFile4=/c/jobs/plant.nts\r\nFile5=/d/solo.nts\r\n");
  m_app->LoadStdProfileSettings(5);
  const CRecentFileList& list = *m_app->m_pRecentFileList;
  // The relative File1 is skipped, so File2 to File5 become entries 0 to 3 and index 4 stays
  // empty. Two of the plant.nts files both sit in a folder called jobs and need one folder more, a
  // or c; old is enough for the third, and solo.nts needs none.
  const char* shown[] = {"a/jobs/plant.nts", "old/plant.nts", "c/jobs/plant.nts", "solo.nts"};
  for (int i = 0; i < 4; ++i) {
    CString name;
    ASSERT_TRUE(list.GetDisplayName(name, i)) << i;
    EXPECT_EQ(name, shown[i]) << list[i].GetString();
  }
  CString name;
  EXPECT_FALSE(list.GetDisplayName(name, 4));

  CNotesDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(m_folder / "jobs");
  std::filesystem::create_directories(m_folder / "elsewhere");
  std::filesystem::current_path(m_folder / "elsewhere");
  // The result is kept and asserted only after the old folder is restored. The current folder
  // belongs to the whole process, and a failed assertion here would return from the test and leave
  // it changed for later ones.
  const BOOL saved = document->DoSave("../jobs/plant.nts");
  std::filesystem::current_path(before);
  ASSERT_TRUE(saved);
  const std::string whole = m_folder / "jobs/plant.nts";
  EXPECT_EQ(document->GetPathName(), whole.c_str());
  EXPECT_EQ(list[0], whole.c_str());
}

TEST_F(AppTest, BinaryProfileValuesAreTwoLettersAByte) {
  const BYTE serial[] = {0x12, 0xAB, 0x00, 0xFF};
  ASSERT_TRUE(m_app->WriteProfileBinary("DownloadSettings", "Serial", serial, sizeof serial));
  // Each half byte becomes a letter from A for 0 to P for 15, the low half first: 0x12 gives C and
  // B, 0xAB gives L and K.
  EXPECT_EQ(m_app->GetProfileString("DownloadSettings", "Serial"), "CBLKAAPP");
  BYTE* data = nullptr;
  UINT bytes = 0;
  ASSERT_TRUE(m_app->GetProfileBinary("DownloadSettings", "Serial", &data, &bytes));
  EXPECT_EQ(std::vector<BYTE>(data, data + bytes), std::vector<BYTE>(serial, serial + sizeof serial));
  // The caller owns the buffer and frees it with delete[]. The pointer and the count keep their
  // old values, so the checks below show that a failing call resets both.
  delete[] data;
  // In turn: nothing stored, an odd number of letters, a letter beyond P, and lower case. Each
  // must be refused as a whole, with no partial bytes.
  for (const char* stored : {"", "CBL", "CZ", "cb"}) {
    SCOPED_TRACE(stored);
    m_app->WriteProfileString("DownloadSettings", "Net", stored);
    EXPECT_FALSE(m_app->GetProfileBinary("DownloadSettings", "Net", &data, &bytes));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(bytes, 0u);
  }
  m_app->WriteProfileInt("S", "n", -5);
  // GetProfileInt returns an unsigned value, so -5 needs the cast to be compared.
  EXPECT_EQ(static_cast<int>(m_app->GetProfileInt("S", "n", 0)), -5);
  EXPECT_EQ(m_app->GetProfileInt("S", "missing", 9), 9u);
  const std::string longValue(1000, 'v');
  m_app->WriteProfileString("S", "long", longValue.c_str());
  EXPECT_EQ(m_app->GetProfileString("S", "long"), longValue.c_str());
}

TEST(CommandLine, ArgumentsBecomeTheShellCommand) {
  struct Case {
    std::vector<const char*> arguments;
    int command;
    const char* file;
    BOOL splash;
  };
  // Flags match in either case, and -PT takes the file, printer, driver and port in that order.
  // -Embedding turns the splash off but still lets a file name select FileOpen. A second file name
  // is ignored, an unknown flag is skipped, and a lone dash counts as a file name.
  const Case cases[] = {
      {{}, CCommandLineInfo::FileNew, "", TRUE},
      {{"/home/u/plan.nts"}, CCommandLineInfo::FileOpen, "/home/u/plan.nts", TRUE},
      {{"-p", "plan.nts"}, CCommandLineInfo::FilePrint, "plan.nts", TRUE},
      {{"-PT", "plan.nts", "printer", "driver", "port"}, CCommandLineInfo::FilePrintTo, "plan.nts", TRUE},
      {{"-dde"}, CCommandLineInfo::FileDDE, "", TRUE},
      {{"-Embedding", "a.nts"}, CCommandLineInfo::FileOpen, "a.nts", FALSE},
      {{"a.nts", "b.nts"}, CCommandLineInfo::FileOpen, "a.nts", TRUE},
      {{"-unknown", "-"}, CCommandLineInfo::FileOpen, "-", TRUE},
  };
  for (const Case& c : cases) {
    // The first argument is the program's own name, which must not be taken for a file. The vector
    // is filled before its data pointer is handed over, since a later push_back could move the
    // array.
    std::vector<char*> argv{const_cast<char*>("program")};
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    CWinApp::SetCommandLine(static_cast<int>(argv.size()), argv.data());
    CWinApp app("Parser");
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_bShowSplash, c.splash);
    if (c.command == CCommandLineInfo::FilePrintTo) {
      EXPECT_EQ(info.m_strPortName, "port");
    }
  }
  // The command line is set through a static call and so outlasts each application object.
  // Clearing it keeps the last case's arguments away from later tests.
  CWinApp::SetCommandLine(0, nullptr);
}
