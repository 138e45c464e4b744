// How the compile follows a project's alarms, on pages that each hold an
// alarm bar (the alarm bar draws one picture per alarm):
// - AlarmCompilePeakMemory: the peak resident memory of a compile of 40 pages with 1 alarm and
//   with 2,000 alarms, each in a child process of its own; memory_per_alarm = the growth over
//   the alarms added, beside package_per_alarm, the growth of the package.
//   ratio = memory_per_alarm / package_per_alarm.
// - AlarmCompileTime: the compile of 100 pages with 300 alarms against the same project with
//   1 alarm, in the same run. ratio = time(300) / time(1); one that follows pages + alarms
//   stays near 1, one that follows pages x alarms grows with the alarms.
// (The alarm list's wait is the display's work, its presenter's: it is measured on the editor
// under Xvfb, by the processor time the editor takes while the list is open.)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/EditorSetup.h"
#include "bench/Stopwatch.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "editor/TavolexAppState.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kAlarmBarType = 21;
constexpr int kTextType = 6;
constexpr int kWordButtonType = 9;

// `pages` pages, each with an alarm bar, a text and a word button; `alarms` alarms on coils,
// each with a text of its own.
void MakeProject(CProject& project, int pages, int alarms) {
  project.ReplaceDevice(2020);
  project.AttachDevice();
  CScreensList* screens = project.GetScreensList();
  while (screens->GetScreenCount() < pages) screens->AddNewScreen();
  for (int s = 0; s < pages; ++s) {
    CScreenBase* screen = screens->GetScreenAt(s);
    const int types[] = {kAlarmBarType, kTextType, kWordButtonType};
    for (int t = 0; t < 3; ++t) {
      CControlBase* control = CreateControl(types[t], screen, 1, 0);
      control->SetX(20);
      control->SetY(20 + 60 * t + (s % 5));
      control->SetWidth(t == 0 ? 500 : 120);
      control->SetHeight(t == 0 ? 30 : 40);
      screen->AddControl(control, 1);
    }
    screen->ClearSelection(nullptr);
  }
  for (int i = 0; i < alarms; ++i) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    alarm->Info().station = 1;
    alarm->Info().address = i % 1000;
    alarm->Info().condition = 1;
    alarm->SetText(("Alarm text of alarm " + std::to_string(i + 1)).c_str());
    project.GetAlarmDataMG()->AppendNode(std::move(alarm));
  }
}

int Compile(CProject& project) {
  theApp.SetCurrentProject(&project);
  CCompileExImageMG::GetInstance().SetProjectPath("/tmp/bench-alarms.RVLM");
  BYTE* image = nullptr;
  CString error;
  const int size = project.Compile(image, error);
  delete[] image;
  project.ClearCompileCaches();
  CCompileExImageMG::GetInstance().SetProjectPath("");
  theApp.SetCurrentProject(nullptr);
  return size;
}

struct tagChildCompile {
  bool done = false;
  long peakKiB = 0;
  long packageBytes = 0;
};

// The compile of a fresh project in a child: its peak resident memory and the package size.
tagChildCompile CompileInChild(int pages, int alarms) {
  int link[2];
  if (pipe(link) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(link[0]);
    long answer[2] = {0, 0};
    {
      CProject project;
      MakeProject(project, pages, alarms);
      answer[1] = Compile(project);
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      answer[0] = usage.ru_maxrss;
    }
    const bool written = write(link[1], answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
    _exit(written ? 0 : 1);
  }
  close(link[1]);
  long answer[2] = {0, 0};
  const bool read_whole = read(link[0], answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
  close(link[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read_whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer[1] <= 0) return {};
  return {true, answer[0], answer[1]};
}

void AlarmCompilePeakMemory(benchmark::State& state) {
  bench::PrepareEditor();
  constexpr int kPages = 40;
  constexpr int kFew = 1;
  constexpr int kMany = 2000;
  tagChildCompile few, many;
  for (auto _ : state) {
    few = CompileInChild(kPages, kFew);
    many = CompileInChild(kPages, kMany);
  }
  if (!few.done || !many.done) {
    state.SkipWithError("a child compile failed");
    return;
  }
  const double memoryPerAlarm = (many.peakKiB - few.peakKiB) * 1024.0 / (kMany - kFew);
  const double packagePerAlarm = static_cast<double>(many.packageBytes - few.packageBytes) / (kMany - kFew);
  state.counters["peak_MiB_1"] = few.peakKiB / 1024.0;
  state.counters["peak_MiB_2000"] = many.peakKiB / 1024.0;
  state.counters["memory_per_alarm"] = memoryPerAlarm;
  state.counters["package_per_alarm"] = packagePerAlarm;
  state.counters["ratio"] = packagePerAlarm > 0 ? memoryPerAlarm / packagePerAlarm : 0;
}
BENCHMARK(AlarmCompilePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

void AlarmCompileTime(benchmark::State& state) {
  bench::PrepareEditor();
  constexpr int kPages = 100;
  CProject one, many;
  MakeProject(one, kPages, 1);
  MakeProject(many, kPages, 300);
  double oneSeconds = 0, manySeconds = 0;
  for (auto _ : state) {
    oneSeconds += bench::ProcessorSeconds([&] { benchmark::DoNotOptimize(Compile(one)); });
    manySeconds += bench::ProcessorSeconds([&] { benchmark::DoNotOptimize(Compile(many)); });
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["compile_1_ms"] = oneSeconds * 1000 / iterations;
  state.counters["compile_300_ms"] = manySeconds * 1000 / iterations;
  state.counters["ratio"] = manySeconds / oneSeconds;
}
BENCHMARK(AlarmCompileTime)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
