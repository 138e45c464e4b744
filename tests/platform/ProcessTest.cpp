/*
 * Runs the process and shell calls of the platform layer against real child processes and checks
 * what each child received and how it ended. The fixture names a report file in PROBE_OUTPUT,
 * Start launches the probe, Finish waits for it and closes its handles, and Report reads what the
 * child wrote. A report is complete only once the child has ended, so the wait has to come first.
 * The manual clock and the document opener outlive the test that sets them, which is why both are
 * put back. Command line splitting is checked on its own, without a child.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/win/Clock.h"
#include "platform/win/KernelObject.h"
#include "platform/win/CommandLine.h"
#include "platform/win/LastError.h"
#include "platform/win/Process.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"

namespace {

constexpr char kProbe[] = TAVOLEX_PROCESS_PROBE;
constexpr WORD kHide = 0;  // SW_HIDE

TEST(CommandLineTest, SplitsByTheDesktopQuotingRules) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  };
  // Backslashes count only in front of a quote. In a\\\"b the first two make one backslash and the
  // third makes the quote literal, giving a\"b, while a\\b keeps both. Inside quotes a doubled
  // quote stands for one, so "c""d" gives c"d. Quotes may open in the middle of an argument, and
  // an unclosed one runs to the end of the line.
  const Case cases[] = {
      {"", {}},
      {"  tool  a\tb ", {"tool", "a", "b"}},
      {R"("C:\Program Files\tool.exe" x)", {R"(C:\Program Files\tool.exe)", "x"}},
      {R"(C:\dir\tool "a b" c)", {R"(C:\dir\tool)", "a b", "c"}},
      {R"(t a\\b a\"b)", {"t", R"(a\\b)", R"(a"b)"}},
      {R"(t "a\\" b)", {"t", R"(a\)", "b"}},
      {R"(t a\\\"b "c""d" "")", {"t", R"(a\"b)", R"(c"d)", ""}},
      {R"(t ab"c d"e)", {"t", "abc de"}},
      {R"(t "unclosed arg)", {"t", "unclosed arg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.arguments) << c.line;
}

class ProcessTest : public ::testing::Test {
 protected:
  // Has to happen before a child starts, because Start passes no environment block and the child
  // inherits this one.
  void SetUp() override { m_environment.Set("PROBE_OUTPUT", m_folder / "probe.txt"); }
  // Without this, the manual clock of the timeout test would still be in force for the tests after
  // it.
  void TearDown() override { platform::UseSystemClock(); }

  // Starts the probe with the arguments of a command line; stdout and stderr go nowhere.
  PROCESS_INFORMATION Start(const std::string& arguments, WORD show = 1) {
    // The probe's path is quoted so that a blank in it cannot split it. The arguments are appended
    // untouched, so each test decides on their quoting.
    std::string line = std::string("\"") + kProbe + "\" " + arguments;
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    // Set after GetStartupInfoA, which fills the whole structure and would overwrite these fields.
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = show;
    PROCESS_INFORMATION info{};
    // A fatal assertion cannot be used here, as it needs a function that returns void. On failure
    // the test goes on with a zeroed info.
    EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
    return info;
  }

  // Waits first, so that the code read is the final one and not STILL_ACTIVE, and reads it before
  // the handle is closed. Both handles in info are closed but not cleared, so call this once for
  // each process.
  DWORD Finish(PROCESS_INFORMATION& info) {
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return code;
  }

  std::string Report() { return test::ReadText(m_folder / "probe.txt"); }

  // Members are destroyed in reverse order, so the environment object goes before the folder its
  // variable points into.
  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
};

TEST_F(ProcessTest, TheChildSeesExactlyTheIntendedArguments) {
  PROCESS_INFORMATION info = Start(R"("two words" say\"hi\" "C:\path\\" "" tail)", kHide);
  EXPECT_NE(info.dwProcessId, 0u);
  // The first thread of a Linux process has the same id as the process.
  EXPECT_EQ(info.dwThreadId, info.dwProcessId);
  EXPECT_EQ(Finish(info), 0u);
  const std::string report = Report();
  EXPECT_NE(report.find("9:two words\n7:say\"hi\"\n8:C:\\path\\\n0:\n4:tail\n"), std::string::npos) << report;
  EXPECT_NE(report.find("hidden:1\n"), std::string::npos) << report;
}

TEST_F(ProcessTest, OnlyTheStandardDescriptorsReachTheChild) {
  const int leaky = open("/dev/null", O_RDONLY);  // no close-on-exec on purpose
  // A descriptor below 3 would be one of the standard ones, and the check on the child's list
  // would prove nothing.
  ASSERT_GE(leaky, 3);
  PROCESS_INFORMATION info = Start("x");
  Finish(info);
  close(leaky);
  EXPECT_NE(Report().find("fds: 0 1 2\n"), std::string::npos) << Report();
  EXPECT_NE(Report().find("hidden:-\n"), std::string::npos);
}

TEST_F(ProcessTest, ExitCodesComeBackAndChildrenAreReaped) {
  // 255 is the largest value that an eight-bit POSIX exit status can carry. The later kill with
  // signal 0 sends nothing and only asks whether the pid exists; a zombie would still answer with
  // 0.
  for (const DWORD code : {0u, 3u, 255u}) {
    PROCESS_INFORMATION info = Start("--exit=" + std::to_string(code));
    const pid_t pid = static_cast<pid_t>(info.dwProcessId);
    EXPECT_EQ(Finish(info), code);
    // Reaped before the handle was signalled: no zombie is left behind.
    EXPECT_EQ(kill(pid, 0), -1);
  }
}

TEST_F(ProcessTest, WaitTimesOutOnTheClockAndTerminateEndsTheChild) {
  platform::SetManualClock(1000, 1700000000);
  PROCESS_INFORMATION info = Start("--sleep");
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  DWORD waited = 0;
  // The manual clock stands still unless it is moved, so the 500 ms wait needs a thread of its own
  // while this one advances the time in steps of 10.
  std::thread waiter([&] { waited = WaitForSingleObject(info.hProcess, 500); });
  while (!waited) {
    platform::AdvanceManualClock(10);
    std::this_thread::yield();
  }
  waiter.join();
  EXPECT_EQ(waited, WAIT_TIMEOUT);

  EXPECT_TRUE(TerminateProcess(info.hProcess, 7));
  // The thread handle is signalled by the end of the process too. Finish then sees 7, the code
  // given to TerminateProcess.
  EXPECT_EQ(WaitForSingleObject(info.hThread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(Finish(info), 7u);
}

// A program in a folder whose name holds a blank, and a program planted at the part of the
// path before the blank. Unquoted with no application name, each part up to a blank is tried
// in turn, as on the desktop platform: the planted one wins when it is there. Quoted, or
// named as the application, the intended one always starts.
TEST_F(ProcessTest, APathWithABlankFindsItsProgramAsTheDesktopDoes) {
  const std::string folder = m_folder / "x y";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string log = m_folder / "ran.txt";
  // The script appends to the log, so if two programs ran, both names would show. An assertion
  // inside the lambda leaves only the lambda, hence the ASSERT_NO_FATAL_FAILURE around its calls.
  const auto writeProgram = [&](const std::string& path, const std::string& name) {
    test::WriteText(path, "#!/bin/sh\necho " + name + " >> '" + log + "'\n");
    ASSERT_EQ(chmod(path.c_str(), 0700), 0);
  };
  const std::string intended = folder + "/tool";
  // For the unquoted path ending in "x y/tool", the part before the blank ends in "x", which is
  // exactly this file.
  const std::string planted = m_folder / "x";
  ASSERT_NO_FATAL_FAILURE(writeProgram(intended, "intended"));
  struct Case {
    bool plantFirst;
    bool named;
    std::string line;
    const char* ran;
  };
  const Case cases[] = {
      {false, false, intended, "intended"},
      {true, false, intended, "planted"},
      {true, false, "\"" + intended + "\"", "intended"},
      {true, true, intended, "intended"},
  };
  for (const Case& c : cases) {
    // The log is appended to and a planted program would stay for the next case, so both are
    // removed before each one.
    std::remove(log.c_str());
    std::remove(planted.c_str());
    if (c.plantFirst) {
      ASSERT_NO_FATAL_FAILURE(writeProgram(planted, "planted"));
    }
    std::string line = c.line;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(c.named ? intended.c_str() : nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, &info))
        << line;
    EXPECT_EQ(Finish(info), 0u);
    EXPECT_EQ(test::ReadText(log), std::string(c.ran) + "\n") << line << (c.named ? " (named)" : "");
  }
}

TEST_F(ProcessTest, FailuresAreReported) {
  std::string missing = "/nonexistent/tool --flag";
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessA(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  PROCESS_INFORMATION ended = Start("--exit=0");
  // The process must have ended for the refusal to be certain. Its handle stays open until Finish,
  // so the error concerns the ended process and not a stale handle.
  WaitForSingleObject(ended.hProcess, INFINITE);
  EXPECT_FALSE(TerminateProcess(ended.hProcess, 1));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  Finish(ended);

  HANDLE thread = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
  EXPECT_FALSE(TerminateProcess(thread, 1));  // not a process
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

TEST_F(ProcessTest, ShellOpenRunsAnExecutableWithItsParameters) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // Asks for the process handle to be returned in hProcess; the caller then has to close it.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "open";
  info.lpFile = kProbe;
  info.lpParameters = R"("my project.tvx" --exit=4)";
  info.lpDirectory = m_folder.Path().c_str();
  info.nShow = 1;
  ASSERT_TRUE(ShellExecuteExA(&info));
  // Values up to 32 in hInstApp are error codes.
  EXPECT_GT(reinterpret_cast<std::intptr_t>(info.hInstApp), 32);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(code, 4u);
  CloseHandle(info.hProcess);
  EXPECT_NE(Report().find("14:my project.tvx\n8:--exit=4\n"), std::string::npos) << Report();
  EXPECT_NE(Report().find("cwd:" + m_folder.Path() + "\n"), std::string::npos) << Report();
}

TEST_F(ProcessTest, ShellOpenHandsADocumentToTheOpener) {
  test::WriteText(m_folder / "Manual.pdf", "%PDF");
  platform::SetDocumentOpener(kProbe);
  SHELLEXECUTEINFOA info{};
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = "Manual.pdf";
  info.lpDirectory = m_folder.Path().c_str();
  const BOOL opened = ShellExecuteExA(&info);
  // Restored before the assertion, since a fatal failure leaves the test at once and the probe
  // would remain the opener.
  platform::SetDocumentOpener("xdg-open");
  ASSERT_TRUE(opened);
  WaitForSingleObject(info.hProcess, INFINITE);
  CloseHandle(info.hProcess);
  const std::string path = m_folder / "Manual.pdf";
  // The relative name must arrive as a full path inside lpDirectory. The "hidden" line following
  // directly shows that the path is the last argument.
  EXPECT_NE(Report().find(std::to_string(path.size()) + ":" + path + "\nhidden"), std::string::npos) << Report();
}

TEST_F(ProcessTest, ShellOpenErrors) {
  struct Case {
    const char* verb;
    const char* file;
    std::intptr_t result;
  };
  const Case cases[] = {{"open", "/nonexistent/Manual.pdf", SE_ERR_FNF},
                        {nullptr, "no-such-file-here.pdf", SE_ERR_FNF},
                        {"print", kProbe, SE_ERR_NOASSOC}};
  for (const Case& c : cases) {
    HINSTANCE result = ShellExecuteA(nullptr, c.verb, c.file, nullptr, m_folder.Path().c_str(), 1);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), c.result) << c.file;
  }
  // The document exists this time and only the opener cannot be started, which gives
  // SE_ERR_NOASSOC rather than SE_ERR_FNF.
  test::WriteText(m_folder / "notes.txt", "x");
  platform::SetDocumentOpener("/nonexistent/opener");
  HINSTANCE result = ShellExecuteA(nullptr, "open", "notes.txt", nullptr, m_folder.Path().c_str(), 1);
  platform::SetDocumentOpener("xdg-open");
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), SE_ERR_NOASSOC);
}

}  // namespace
