// Every file the programs write is written whole, safely, and only where it was asked for: the
// real `tavolex` (headless) and `tvx` as a person runs them, on a machine shared with others.
// A name keeps every byte it has, a link is followed as the kernel follows it, nothing planted
// where a save writes is followed, a long name saves, a killed save leaves nothing for ever, a
// size limit or a signal keeps the old output, an output over its input is refused, a pipe gets
// the data alone, a reader refuses what never ends, and folders are made in the folder's name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/TempFolder.h"
#include "platform/win/CodePage.h"
#include "tests/support/DisplayServer.h"
#include "tests/support/FileText.h"

namespace {

using test_files::ReadAll;

struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

// A path for the shell, whatever bytes it holds.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

class FilesWholeDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home / "state");
    m_environment.Set("HOME", m_home.Path());
    m_environment.Set("TAVOLEX_NO_WINDOWS", "1");
    m_environment.Set("LANG", "C");
    m_environment.Set("LC_ALL", "C");
    m_tvx = Quoted(TAVOLEX_TVX);
    m_editor = Quoted(TAVOLEX_EDITOR);
  }

  // A shell command line; stderr goes with stdout unless it is sent elsewhere. A run that
  // hangs is ended by the time-out and fails.
  static ProgramRun Shell(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen(("exec 2>&1; " + command).c_str(), "r");
    if (!pipe) return run;
    char chunk[256];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  ProgramRun Tvx(const std::string& arguments) const { return Shell("timeout 300 " + m_tvx + " " + arguments); }
  ProgramRun Editor(const std::string& arguments) const { return Shell("timeout 300 " + m_editor + " " + arguments); }

  // A project of the 2020 panel on the first PLC; with the sample, every control type.
  void MakeProject(const std::string& path, bool sample = false) const {
    const ProgramRun made = Tvx(std::string("new --device 2020 --plc 2001 ") + (sample ? "--sample " : "") + Quoted(path));
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }

  // The project's screens, -1 when it does not read.
  int Screens(const std::string& path) const {
    const ProgramRun dump = Tvx("dump " + Quoted(path));
    std::smatch found;
    if (dump.exitCode != 0 || !std::regex_search(dump.output, found, std::regex("screens: ([0-9]+) "))) return -1;
    return std::stoi(found[1]);
  }

  // A project with `screens` screens (New Page in the editor), by the editor's New Page, written under `path`.
  void MakeProjectWithScreens(const std::string& path, int screens) const {
    ASSERT_NO_FATAL_FAILURE(MakeProject(path));
    std::string commands;
    for (int i = Screens(path); i < screens; ++i) commands += " --do new-page";
    if (!commands.empty()) {
      ASSERT_EQ(Editor(Quoted(path) + commands + " --do save --quit").exitCode, 0);
    }
    ASSERT_EQ(Screens(path), screens);
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  std::string m_tvx;
  std::string m_editor;
};

// Every character a name can hold, and bytes that are no UTF-8, come back from the system's
// code-page path as the bytes they were; names that differ stay different.
TEST_F(FilesWholeDisplay, EveryNameKeepsItsBytesThroughTheSystemsPath) {
  platform::SetAnsiCodePage(936);
  std::vector<std::string> lost;
  for (char32_t c = 0x80; c <= 0x2FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string wide;
    if (c < 0x10000) {
      wide.push_back(static_cast<char16_t>(c));
    } else {
      wide.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    const std::string name = "a" + platform::WideToUtf8(wide) + ".RVLM";
    if (platform::NativePath(platform::AnsiPathFromNative(name).c_str()) != name) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      lost.push_back(code);
    }
  }
  EXPECT_TRUE(lost.empty()) << lost.size() << " characters lost, the first " << (lost.empty() ? "" : lost.front());

  const std::string names[] = {
      "b\xE9.RVLM",              // Latin-1
      "b\xEF\xBF\xBD.RVLM",      // the replacement character itself
      "\xFF\xFE\x80 x",          // bytes that start nothing
      "c\xC3",                   // a character cut short
      "d\xED\xA0\x80",           // a surrogate written out
      "e\xC0\xAF",               // an overlong slash
      "f\xFE\x39\x81\x30",       // what looks like the path's own keeping of a byte
      "\xE4\xB8\xAD\xE6\x96\x87 data",  // plain Chinese
  };
  std::vector<std::string> ansi;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ansi.push_back(platform::AnsiPathFromNative(name));
    EXPECT_EQ(platform::NativePath(ansi.back().c_str()), name);
  }
  EXPECT_NE(ansi[0], ansi[1]);
  EXPECT_NE(platform::AnsiPathFromNative("a?.RVLM"), platform::AnsiPathFromNative("a\xE9\xBE\xB4.RVLM"));
  platform::SetAnsiCodePage(0);
}

// Two names that one byte of the code page once held alike are two files: the save of one
// leaves the other as it was, and a Latin-1 name is not read as another.
TEST_F(FilesWholeDisplay, NamesThatMetOnceAreTwoFiles) {
  struct Pair {
    const char* saved;
    const char* other;
  };
  const Pair pairs[] = {
      {"a\xE9\xBE\xB4.RVLM", "a?.RVLM"},            // U+9FB4 that GBK lacks
      {"b\xE9.RVLM", "b\xEF\xBF\xBD.RVLM"},         // a Latin-1 byte and the replacement character
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.saved);
    const std::string saved = m_home / pair.saved;
    const std::string other = m_home / pair.other;
    ASSERT_NO_FATAL_FAILURE(MakeProjectWithScreens(saved, 3));
    ASSERT_NO_FATAL_FAILURE(MakeProject(other));
    const std::string untouched = ReadAll(other);
    const ProgramRun run = Editor(Quoted(saved) + " --do new-page --do save --quit");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Screens(saved), 4) << run.output;
    EXPECT_TRUE(ReadAll(other) == untouched) << "the other name's file was written";
  }
  // Without the other file the name is still its own: the file is found, not "a?.RVLM".
  const std::string alone = m_home / "alone\xE9\xBE\xB4.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(alone));
  const ProgramRun run = Editor(Quoted(alone) + " --do new-page --do save --quit");
  EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
  EXPECT_EQ(Screens(alone), 2) << run.output;
}

// A link whose target climbs with ".." is followed from the folder the kernel found it in:
// behind a folder link that is not the folder its name shows, where a decoy waits.
TEST_F(FilesWholeDisplay, ALinkThatClimbsIsFollowedAsTheKernelFollowsIt) {
  const std::string projects = m_home / "data/projects";
  std::filesystem::create_directories(projects + "/a");
  std::filesystem::create_directories(projects + "/shared");
  std::filesystem::create_directories(m_home / "u/shared");
  const std::string real = projects + "/shared/p.RVLM";
  const std::string decoy = m_home / "u/shared/p.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(real));
  ASSERT_NO_FATAL_FAILURE(MakeProject(decoy));
  std::filesystem::create_directory_symlink(projects + "/a", m_home / "u/linkdir");
  std::filesystem::create_symlink("../shared/p.RVLM", projects + "/a/proj.RVLM");
  const std::string untouched = ReadAll(decoy);

  const std::string names[] = {m_home / "u/linkdir/proj.RVLM", m_home / "u/linkdir/../shared/p.RVLM"};
  int screens = Screens(real);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ProgramRun run = Editor(Quoted(name) + " --do new-page --do save --quit");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Screens(real), ++screens) << run.output;
    EXPECT_TRUE(ReadAll(decoy) == untouched) << "the decoy was written";
    EXPECT_TRUE(std::filesystem::is_symlink(projects + "/a/proj.RVLM"));
  }
}

// A link planted at the name the save once wrote to (beside the file, after the editor's
// process), and at any name that shows in the folder while the save runs, leads nowhere: the
// file it names keeps its bytes, and the project is saved.
TEST_F(FilesWholeDisplay, LinksPlantedWhereTheSaveWritesLeaveTheirTargetAlone) {
  const std::string folder = m_home / "shared";
  std::filesystem::create_directories(folder);
  const std::string project = folder + "/v.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(project));
  const std::string victim = m_home / "victim.conf";
  std::ofstream(victim) << "the victim's own bytes\n";

  // The shell's process is the editor's: exec keeps it (no time-out between them).
  const ProgramRun planted = Shell("cd " + Quoted(folder) + " && ln -s " + Quoted(victim) +
                                   " \"v.RVLM.$$.saving\" && exec " + m_editor + " v.RVLM --do new-page --do save --quit");
  EXPECT_EQ(planted.exitCode, 0) << planted.output;
  EXPECT_EQ(ReadAll(victim), "the victim's own bytes\n");
  EXPECT_FALSE(std::filesystem::is_symlink(project)) << "the project became a link";
  EXPECT_EQ(Screens(project), 2) << planted.output;

  // Whatever name appears in the folder is swapped for a link to the victim at once.
  std::atomic<bool> stop{false};
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
  std::thread swapper([&] {
    int planted = 0;
    while (!stop) {
      pollfd ready{watch, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      alignas(inotify_event) char events[4096];
      const ssize_t got = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        const std::string name = event->len ? event->name : "";
        if (name.empty() || name == "v.RVLM" || name.rfind("planted-", 0) == 0) continue;
        const std::string link = folder + "/planted-" + std::to_string(planted++);
        if (::symlink(victim.c_str(), link.c_str()) == 0) ::rename(link.c_str(), (folder + "/" + name).c_str());
      }
    }
  });
  for (int round = 0; round < 3; ++round) Editor(Quoted(project) + " --do new-page --do save --quit");
  stop = true;
  swapper.join();
  ::close(watch);
  EXPECT_EQ(ReadAll(victim), "the victim's own bytes\n");
}

// A name of 250 bytes saves, and its recovery copy is written.
TEST_F(FilesWholeDisplay, ALongNameSavesAndKeepsItsRecoveryCopy) {
  const std::string shortName = m_home / "short.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(shortName));
  const std::string longName = m_home / (std::string(245, 'p') + ".RVLM");
  std::filesystem::copy_file(shortName, longName);

  const ProgramRun saved = Editor(Quoted(longName) + " --do new-page --do save --quit");
  EXPECT_EQ(saved.exitCode, 0) << saved.output;
  EXPECT_EQ(Screens(longName), 2) << saved.output;

  // The recovery copy of a further edit is written while the editor runs (its end would ask to
  // save, and the save drop the copy).
  const pid_t editor =
      test::Spawn({TAVOLEX_EDITOR, longName, "--do", "new-page", "--do", "auto-save"}, m_home / "editor.txt");
  ASSERT_GT(editor, 0);
  std::string copy;
  const bool written = test::WaitFor(
      [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_home / "state/Recovery", error))
          if (Screens(entry.path().string()) == 3) copy = entry.path().string();
        return !copy.empty();
      },
      120);
  test::EndIfRunning(editor);
  EXPECT_TRUE(written) << ReadAll(m_home / "editor.txt");
  EXPECT_NE(copy.find(std::string(190, 'p')), std::string::npos) << copy;
}

// Temporaries that killed saves of this file left (of this user, their process gone) are
// removed by the next save; one of a process that still runs, or of another file, stays.
TEST_F(FilesWholeDisplay, AKilledSavesTemporaryIsRemovedByTheNext) {
  const std::string project = m_home / "big.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(project, true));
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const std::string living = std::to_string(::getpid());
  const std::string stale[] = {m_home / ("big.RVLM." + dead + ".saving"), m_home / (".big.RVLM." + dead + ".Ab3dEf9h")};
  const std::string kept[] = {m_home / ("big.RVLM." + living + ".saving"), m_home / (".big.RVLM." + living + ".Ab3dEf9h"),
                              m_home / ("other.RVLM." + dead + ".saving")};
  for (const std::string& path : stale) std::ofstream(path) << "half a project";
  for (const std::string& path : kept) std::ofstream(path) << "half a project";

  const ProgramRun run = Editor(Quoted(project) + " --do new-page --do save --quit");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const std::string& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;

  // A save killed while it writes (once it holds a new file in the folder) leaves no name behind.
  for (int round = 0; round < 5; ++round) {
    const pid_t editor = test::Spawn({TAVOLEX_EDITOR, project, "--do", "new-page", "--do", "save", "--quit"},
                                     m_home / "killed.txt");
    ASSERT_GT(editor, 0);
    bool ended = false;
    test::WaitFor(
        [&] {
          if (::waitpid(editor, nullptr, WNOHANG) == editor) return ended = true;
          std::error_code error;
          for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(editor) + "/fd", error)) {
            const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
            if (target.rfind(m_home.Path() + "/", 0) == 0 && target != project &&
                target.rfind(m_home / "state", 0) != 0)
              return true;
          }
          return false;
        },
        60);
    if (ended) continue;
    ::kill(editor, SIGKILL);
    ::waitpid(editor, nullptr, 0);
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(m_home.Path()))
    if (entry.path().filename().string().find("big.RVLM.") != std::string::npos &&
        entry.path().filename().string().find(living) == std::string::npos)
      left.push_back(entry.path().string());
  EXPECT_TRUE(left.empty()) << left.front();
  EXPECT_GT(Screens(project), 1);
}

// Under a file-size limit a write past it fails and is said in the system's words (the save's
// message not only "Failed to save document."), and the old file stays whole: in tvx's writers,
// in the editor's save and in an export over a good program.
TEST_F(FilesWholeDisplay, ASizeLimitFailsTheWriteAndKeepsTheOldFile) {
  const std::string project = m_home / "out.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(project));
  const std::string before = ReadAll(project);
  ASSERT_LT(before.size(), 40u * 1024);

  const ProgramRun made = Shell("ulimit -f 40; timeout 300 " + m_tvx + " new --device 2020 --plc 2001 --sample " +
                                Quoted(project));
  EXPECT_EQ(made.exitCode, 1) << made.output;
  EXPECT_NE(made.output.find("File too large"), std::string::npos) << made.output;
  EXPECT_TRUE(ReadAll(project) == before);

  const std::string sample = m_home / "sample.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(sample, true));
  const std::string sampleBytes = ReadAll(sample);
  // A limit below the project's own size: its save cannot fit.
  const std::size_t limit = (sampleBytes.size() - 1) / 1024;
  ASSERT_GT(limit, 4u);
  const ProgramRun saved = Shell("ulimit -f " + std::to_string(limit) + "; timeout 300 " + m_editor + " " +
                                 Quoted(sample) + " --do new-page --do save --quit");
  EXPECT_NE(saved.output.find("File too large"), std::string::npos) << saved.output;
  EXPECT_TRUE(ReadAll(sample) == sampleBytes);

  const std::string program = m_home / "c.exe";
  ASSERT_EQ(Tvx("export --exe " + Quoted(sample) + " " + Quoted(program)).exitCode, 0);
  struct stat good {};
  ASSERT_EQ(::stat(program.c_str(), &good), 0);
  const ProgramRun exported = Shell("ulimit -f " + std::to_string(good.st_size / 2048) + "; timeout 300 " + m_tvx +
                                    " export --exe " + Quoted(sample) + " " + Quoted(program));
  EXPECT_EQ(exported.exitCode, 1) << exported.output;
  EXPECT_NE(exported.output.find("File too large"), std::string::npos) << exported.output;
  struct stat after {};
  ASSERT_EQ(::stat(program.c_str(), &after), 0) << "the good program was removed";
  EXPECT_TRUE(SameFile(good, after) && after.st_size == good.st_size);
  EXPECT_EQ(Tvx("pkginfo " + Quoted(program)).exitCode, 0);
}

// An export ended by SIGTERM half way keeps the old output and leaves nothing of its own; two
// exports to one path both end whole and say so.
TEST_F(FilesWholeDisplay, AnExportEndedHalfWayKeepsTheOldOutput) {
  const std::string sample = m_home / "w.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(sample, true));
  const std::string folder = m_home / "out";
  std::filesystem::create_directories(folder);
  const std::string program = folder + "/k.exe";
  std::ofstream(program) << "the old output";

  for (int round = 0; round < 3; ++round) {
    const pid_t tvx = test::Spawn({TAVOLEX_TVX, "export", "--exe", sample, program}, m_home / "export.txt");
    ASSERT_GT(tvx, 0);
    // Ended while it writes: once it holds a new file in the folder (named or not).
    test::WaitFor(
        [&] {
          std::error_code error;
          for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(tvx) + "/fd", error)) {
            const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
            if (target.rfind(folder + "/", 0) == 0 && target != program) return true;
          }
          return ReadAll(program) != "the old output";
        },
        120);
    ::kill(tvx, SIGTERM);
    ::waitpid(tvx, nullptr, 0);
    EXPECT_EQ(ReadAll(program), "the old output");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"k.exe"});
  }

  const std::string both = folder + "/both.exe";
  const std::string command = m_tvx + " export --exe " + Quoted(sample) + " " + Quoted(both);
  const ProgramRun two = Shell("(" + command + " > " + Quoted(m_home / "one.txt") + " 2>&1; echo one $? >> " +
                               Quoted(m_home / "codes.txt") + ") & (" + command + " > " + Quoted(m_home / "two.txt") +
                               " 2>&1; echo two $? >> " + Quoted(m_home / "codes.txt") + ") & wait");
  const std::string codes = ReadAll(m_home / "codes.txt");
  EXPECT_NE(codes.find("one 0"), std::string::npos) << codes << ReadAll(m_home / "one.txt");
  EXPECT_NE(codes.find("two 0"), std::string::npos) << codes << ReadAll(m_home / "two.txt");
  EXPECT_EQ(Tvx("pkginfo " + Quoted(both)).exitCode, 0);
}

// An output that is the input itself, by its name or through a link, is refused before
// anything is written: by tvx's compile and exports and by the editor's export of the open
// project.
TEST_F(FilesWholeDisplay, AnOutputThatIsTheInputIsRefused) {
  const std::string project = m_home / "a.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(project));
  const std::string link = m_home / "link.bin";
  std::filesystem::create_symlink(project, link);
  const std::string before = ReadAll(project);
  const std::string commands[] = {
      "compile " + Quoted(project) + " " + Quoted(project),      "compile " + Quoted(project) + " " + Quoted(link),
      "export --bin " + Quoted(project) + " " + Quoted(project), "export --upt " + Quoted(project) + " " + Quoted(link),
      "export --exe " + Quoted(project) + " " + Quoted(project), "export --product " + Quoted(project) + " " + Quoted(project),
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const ProgramRun run = Tvx(command);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("is the input"), std::string::npos) << run.output;
    EXPECT_TRUE(ReadAll(project) == before);
  }
  // The editor saves the project before it compiles for an export: the file stays a project.
  for (const char* kind : {"export-bin", "export-exe"}) {
    SCOPED_TRACE(kind);
    const ProgramRun run = Editor(Quoted(project) + " --do " + kind + "=" + Quoted(link) + " --quit");
    EXPECT_NE(run.output.find("is the open project's own file"), std::string::npos) << run.output;
    EXPECT_EQ(Screens(project), 1) << run.output;
  }
}

// Data written to standard output reaches a pipe alone; what the command reports goes to
// standard error.
TEST_F(FilesWholeDisplay, APipeGetsOnlyTheData) {
  const std::string project = m_home / "p.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(project, true));
  const std::string package = m_home / "x.bin";
  const std::string errors = m_home / "errors.txt";
  const ProgramRun compiled =
      Shell(m_tvx + " compile " + Quoted(project) + " /dev/stdout 2>" + Quoted(errors) + " | cat > " + Quoted(package));
  EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
  EXPECT_NE(ReadAll(errors).find("nodes:"), std::string::npos) << ReadAll(errors);
  EXPECT_EQ(ReadAll(package).find("nodes:"), std::string::npos);
  EXPECT_EQ(Tvx("dump-package " + Quoted(package)).exitCode, 0);

  const std::string bin = m_home / "y.bin";
  const ProgramRun exported = Shell(m_tvx + " export --bin " + Quoted(project) + " /dev/stdout | cat > " + Quoted(bin));
  EXPECT_EQ(exported.exitCode, 0) << exported.output;
  EXPECT_NE(Tvx("pkginfo " + Quoted(bin)).output.find("kind: bin"), std::string::npos);

  const std::string set = m_home / "set.RVLM";
  const ProgramRun changed = Shell(m_tvx + " set " + Quoted(project) + " /dev/stdout --screen 0 'Page Name=x' 2>" +
                                   Quoted(errors) + " | cat > " + Quoted(set));
  EXPECT_EQ(changed.exitCode, 0) << changed.output << ReadAll(errors);
  EXPECT_NE(ReadAll(errors).find("-> x"), std::string::npos) << ReadAll(errors);
  EXPECT_EQ(ReadAll(set).find("-> x"), std::string::npos);
  EXPECT_GT(Screens(set), 0);
}

// A FIFO, a device and a file larger than any project can be are refused at once, by every
// reader of tvx and by the editor.
TEST_F(FilesWholeDisplay, InputsThatNeverEndAreRefusedAtOnce) {
  const std::string fifo = m_home / "fifo.RVLM";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = m_home / "huge.RVLM";
  std::ofstream{sparse};
  ASSERT_EQ(::truncate(sparse.c_str(), 0x80000000LL), 0);
  const std::string out = m_home / "out.bin";
  for (const std::string& input : {fifo, std::string("/dev/zero"), sparse}) {
    SCOPED_TRACE(input);
    const std::string in = Quoted(input);
    const std::string commands[] = {"dump " + in,        "compile " + in + " " + Quoted(out), "roundtrip " + in,
                                    "comm-list " + in,   "pkginfo " + in,                     "dump-package " + in,
                                    "export --bin " + in + " " + Quoted(out)};
    for (const std::string& command : commands) {
      SCOPED_TRACE(command);
      const ProgramRun run = Shell("timeout 30 " + m_tvx + " " + command);
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_TRUE(run.output.find("not a regular file") != std::string::npos ||
                  run.output.find("than any such file can be") != std::string::npos)
          << run.output;
    }
    const ProgramRun opened = Shell("timeout 60 " + m_editor + " " + in + " --quit");
    EXPECT_NE(opened.exitCode, 124) << "the editor waited on it";
    EXPECT_TRUE(opened.output.find("not a regular file") != std::string::npos ||
                opened.output.find("than any such file can be") != std::string::npos)
        << opened.output;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A writable file in a folder where the person may make no file: the message names the folder,
// and the file stays. A file whose owner has no write is refused to the superuser too.
TEST_F(FilesWholeDisplay, ARefusedSaveNamesWhatRefusesIt) {
  const std::string folder = m_home / "readonly";
  std::filesystem::create_directories(folder);
  const std::string project = folder + "/a.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(project));
  ::chmod(project.c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
  ::chmod(m_home.Path().c_str(), 0755);
  const std::string before = ReadAll(project);
  // Another user than the superuser, to whom every folder is open.
  std::filesystem::create_directories(m_home / "nobody");
  ::chown((m_home / "nobody").c_str(), 65534, 65534);
  const ProgramRun denied = Shell("HOME=" + Quoted(m_home / "nobody") + " TAVOLEX_HOME=" + Quoted(m_home / "nobody") +
                                  " setpriv --reuid=65534 --regid=65534 --clear-groups timeout 300 " + m_editor + " " +
                                  Quoted(project) + " --do new-page --do save --quit");
  EXPECT_NE(denied.output.find("Access to " + folder + " was denied."), std::string::npos) << denied.output;
  EXPECT_TRUE(ReadAll(project) == before);

  ::chmod(folder.c_str(), 0755);
  ::chmod(project.c_str(), 0444);
  const ProgramRun kept = Editor(Quoted(project) + " --do new-page --do save --quit");
  EXPECT_NE(kept.output.find("Access to " + project + " was denied."), std::string::npos) << kept.output;
  EXPECT_TRUE(ReadAll(project) == before);
}

// Folders the programs make take the default rights and the folder's group: a second user of a
// shared group folder finds the History folder and adds backups to it. A backslash is part of a
// name. A home folder named in other letters gets no second folder named in the code page.
TEST_F(FilesWholeDisplay, FoldersAreMadeInThePersonsNameAndKeepTheirBytes) {
  const std::string shared = m_home / "shared";
  std::filesystem::create_directories(shared);
  ::chmod(m_home.Path().c_str(), 0755);
  ::chown(shared.c_str(), 0, 65534);
  ::chmod(shared.c_str(), 02775);
  const std::string project = shared + "/team.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(project));
  ::chown(project.c_str(), 0, 65534);
  ::chmod(project.c_str(), 0664);
  const ProgramRun first = Shell("umask 002; timeout 300 " + m_editor + " " + Quoted(project) +
                                 " --do new-page --do save --quit");
  EXPECT_EQ(first.exitCode, 0) << first.output;
  struct stat history {};
  ASSERT_EQ(::stat((shared + "/History").c_str(), &history), 0) << first.output;
  EXPECT_EQ(history.st_mode & 07777, 02775u);
  EXPECT_EQ(history.st_gid, 65534u);
  const std::string asSecond = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  EXPECT_EQ(Shell(asSecond + "touch " + Quoted(shared + "/History/second-user-was-here")).exitCode, 0);
  std::filesystem::create_directories(m_home / "second");
  ::chown((m_home / "second").c_str(), 65534, 65534);
  const ProgramRun second = Shell("umask 002; HOME=" + Quoted(m_home / "second") + " TAVOLEX_HOME=" +
                                  Quoted(m_home / "second") + " setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                  "timeout 300 " + m_editor + " " + Quoted(project) +
                                  " --do new-page --do save --quit");
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(Screens(project), 3) << second.output;

  const std::string slashed = m_home / "back\\slash.RVLM";
  ASSERT_NO_FATAL_FAILURE(MakeProject(slashed));
  EXPECT_EQ(Editor(Quoted(slashed) + " --do new-page --do save --quit").exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(m_home / "back")) << "a stray folder was made";
  EXPECT_EQ(Screens(slashed), 2);

  const std::string people = m_home / "people";
  const std::string home = people + "/J\xC3\xBCrgen M\xC3\xBCller";
  const std::string data = people + "/data \xE4\xB8\xAD\xE6\x96\x87";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(data);
  const ProgramRun started = Shell("unset TAVOLEX_HOME; HOME=" + Quoted(home) + " XDG_DATA_HOME=" + Quoted(data) +
                                   " XDG_CONFIG_HOME=" + Quoted(home + "/.config") + " timeout 300 " + m_editor +
                                   " --quit");
  EXPECT_EQ(started.exitCode, 0) << started.output;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(people)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"J\xC3\xBCrgen M\xC3\xBCller", "data \xE4\xB8\xAD\xE6\x96\x87"}));
  EXPECT_TRUE(std::filesystem::exists(data + "/tavolex")) << started.output;
}

}  // namespace
