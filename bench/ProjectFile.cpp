// Load and save of a whole project file: 100 screens of 50 controls each, beside a plain copy
// of the same bytes and a validating scan of its screen records that builds no objects.
// SetBytesProcessed makes Google Benchmark report the rates in bytes per second; LoadProject
// also reports the heap the loaded project holds as a multiple of the file's size
// ("heap_per_file_byte").
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/GeneratedProject.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/Language.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

using bench_project::GeneratedProject;

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Timed from the empty project to the loaded one; freeing it is left out.
void LoadProject(benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  std::size_t held = 0;
  {
    const std::size_t before = HeapInUse();
    CProject project;
    project.Load(bytes.data(), static_cast<UINT>(bytes.size()));
    held = HeapInUse() - before;
  }
  for (auto _ : state) {
    auto project = std::make_unique<CProject>();
    if (project->Load(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
      state.SkipWithError("the generated project did not load whole");
      return;
    }
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["heap_per_file_byte"] = static_cast<double>(held) / static_cast<double>(bytes.size());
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
  // A load changes no stored value: the saved file is the loaded one, byte for byte.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) differing += out[i] != bytes[i] ? 1 : 0;
  state.counters["resaved_bytes_differing"] = static_cast<double>(differing);
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond);

// The anchor of a rate: a plain copy of as many bytes.
void CopyBytes(benchmark::State& state, const std::vector<BYTE>& bytes) {
  std::vector<BYTE> out(bytes.size());
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void CopyProjectBytes(benchmark::State& state) { CopyBytes(state, GeneratedProject()); }
BENCHMARK(CopyProjectBytes);

bool LoadGenerated(CProject& project, benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  if (project.Load(bytes.data(), static_cast<UINT>(bytes.size())) == static_cast<int>(bytes.size())) return true;
  state.SkipWithError("the generated project did not load whole");
  return false;
}

// The whole first-generation image of the same project (size query and write, as the
// document does), beside a plain copy of as many bytes.
void FirstGenerationImage(benchmark::State& state) {
  CProject project;
  if (!LoadGenerated(project, state)) return;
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
  CProject project;
  if (!LoadGenerated(project, state)) return;
  std::vector<BYTE> image(static_cast<std::size_t>(project.CompileFirstGeneration(nullptr, 0)));
  project.CompileFirstGeneration(image.data(), static_cast<UINT>(image.size()));
  CopyBytes(state, image);
}
BENCHMARK(CopyFirstGenerationBytes);

// The screens list of the generated project, as its own record.
const std::vector<BYTE>& ScreensRecord() {
  static const std::vector<BYTE> bytes = [] {
    CProject project;
    const std::vector<BYTE>& file = GeneratedProject();
    project.Load(file.data(), static_cast<UINT>(file.size()));
    CScreensList* screens = project.GetScreensList();
    std::vector<BYTE> record(static_cast<std::size_t>(screens->Save(nullptr, 0)));
    screens->Save(record.data(), static_cast<UINT>(record.size()));
    return record;
  }();
  return bytes;
}

bool SkipCountedText(COMMON_EX::CByteReader& reader) {
  INT length = 0;
  return reader.ReadI32(length) && length >= 0 && reader.Skip(static_cast<std::size_t>(length));
}

// Every field the loader checks, checked the same way, with nothing built.
bool ScanAttribute(COMMON_EX::CByteReader& reader) {
  INT type = 0;
  WORD valueType = 0;
  if (!reader.ReadI32(type) || !SkipCountedText(reader) || !reader.ReadU16(valueType)) return false;
  if (valueType == 8 || (valueType & 0x2000)) {
    if (!SkipCountedText(reader)) return false;
  } else if (!reader.Skip(14)) {
    return false;
  }
  if (!reader.Skip(8)) return false;
  switch (type) {
    case 1: return SkipCountedText(reader) && SkipCountedText(reader);
    case 4: return SkipCountedText(reader);
    case 5: {
      INT count = 0;
      if (!SkipCountedText(reader) || !reader.Skip(4) || !reader.ReadI32(count) || count < 0) return false;
      for (INT i = 0; i < count; ++i) {
        if (!SkipCountedText(reader)) return false;
      }
      return true;
    }
    default: return type >= 2 && type <= 6;
  }
}

bool ScanList(COMMON_EX::CByteReader& reader) {
  INT count = 0;
  if (!SkipCountedText(reader) || !reader.ReadI32(count) || count < 0) return false;
  for (INT i = 0; i < count; ++i) {
    if (!ScanAttribute(reader)) return false;
  }
  return true;
}

bool ScanScreens(const std::vector<BYTE>& record) {
  COMMON_EX::CByteReader reader(record.data(), record.size());
  DWORD screens = 0;
  if (!reader.ReadU32(screens)) return false;
  for (DWORD s = 0; s < screens; ++s) {
    DWORD controls = 0;
    if (!ScanList(reader) || !ScanList(reader) || !ScanList(reader) || !reader.ReadU32(controls)) return false;
    for (DWORD c = 0; c < controls; ++c) {
      DWORD type = 0;
      if (!reader.ReadU32(type)) return false;
      for (int group = 0; group < 6; ++group) {
        if (!ScanList(reader)) return false;
      }
    }
  }
  return reader.Skip(8) && reader.Remaining() == 0;
}

void ScanScreenRecords(benchmark::State& state) {
  const std::vector<BYTE>& record = ScreensRecord();
  for (auto _ : state) {
    if (!ScanScreens(record)) {
      state.SkipWithError("the screens record did not scan whole");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(record.size()));
}
BENCHMARK(ScanScreenRecords);

}  // namespace
