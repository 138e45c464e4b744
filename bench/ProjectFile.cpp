// Load and save of a whole project file: 100 screens of 50 controls each, beside a plain copy
// of the same bytes. SetBytesProcessed makes Google Benchmark report the rates in bytes per
// second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/common/Language.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kBoxType = 12;
constexpr int kScreens = 100;
constexpr int kControlsPerScreen = 50;

// A control of the kind the screen tests place: only the base's attribute groups.
class CBenchBox : public CControlBase {
 public:
  CBenchBox(CScreenBase* owner, int make) : CControlBase(owner, make) {}
};

CControlBase* MakeBox(CScreenBase* owner, int make) { return new CBenchBox(owner, make); }

std::vector<BYTE> Save(CProject& project) {
  std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
  project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

const std::vector<BYTE>& GeneratedProject() {
  static const std::vector<BYTE> bytes = [] {
    CLanguage::GetInstance().SelectLanguage();
    CLanguage::GetInstance().ApplyLanguage();
    SetControlMaker(kBoxType, MakeBox);
    CProject project;
    project.ReplaceDevice(2020);
    project.AttachDevice();
    CScreensList* screens = project.GetScreensList();
    while (screens->GetScreenCount() < kScreens) screens->AddNewScreen();
    for (int s = 0; s < kScreens; ++s) {
      CScreenBase* screen = screens->GetScreenAt(s);
      for (int c = 0; c < kControlsPerScreen; ++c) {
        CControlBase* box = CreateControl(kBoxType, screen, 1, 0);
        box->SetType(kBoxType);
        box->SetX(c * 10);
        box->SetY(s);
        box->SetWidth(40);
        box->SetHeight(20);
        screen->AddControl(box, 1);
      }
      screen->ClearSelection(nullptr);
    }
    return Save(project);
  }();
  return bytes;
}

void LoadProject(benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  for (auto _ : state) {
    CProject project;
    if (project.Load(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
      state.SkipWithError("the generated project did not load whole");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(LoadProject)->Unit(benchmark::kMillisecond);

void SaveProject(benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  CProject project;
  if (project.Load(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
    state.SkipWithError("the generated project did not load whole");
    return;
  }
  std::vector<BYTE> out(bytes.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(project.Save(nullptr, 0));
    benchmark::DoNotOptimize(project.Save(out.data(), static_cast<UINT>(out.size())));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond);

void CopyProjectBytes(benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  std::vector<BYTE> out(bytes.size());
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(CopyProjectBytes);

// The whole first-generation image of the same project (size query and write, as the
// document does), beside a plain copy of as many bytes.
void FirstGenerationImage(benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  CProject project;
  if (project.Load(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
    state.SkipWithError("the generated project did not load whole");
    return;
  }
  std::vector<BYTE> image(static_cast<std::size_t>(project.CompileFirstGeneration(nullptr, 0)));
  for (auto _ : state) {
    const int size = project.CompileFirstGeneration(nullptr, 0);
    benchmark::DoNotOptimize(project.CompileFirstGeneration(image.data(), static_cast<UINT>(size)));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
  state.counters["image_bytes"] = static_cast<double>(image.size());
}
BENCHMARK(FirstGenerationImage)->Unit(benchmark::kMillisecond);

void CopyFirstGenerationBytes(benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  CProject project;
  project.Load(bytes.data(), static_cast<UINT>(bytes.size()));
  std::vector<BYTE> image(static_cast<std::size_t>(project.CompileFirstGeneration(nullptr, 0)));
  project.CompileFirstGeneration(image.data(), static_cast<UINT>(image.size()));
  std::vector<BYTE> out(image.size());
  for (auto _ : state) {
    std::memcpy(out.data(), image.data(), image.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(CopyFirstGenerationBytes);

}  // namespace
