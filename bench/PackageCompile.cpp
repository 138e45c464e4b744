// The download package compile of the generated 100 × 50 project, with alarms, data saving
// items and recipes added, beside its anchor, in the same loop: lzo1x_1_compress on every screen block the compile made plus tjCompress2 on every
// screen's pixels, called directly. ratio = the compile's time / the anchor's.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/GeneratedProject.h"
#include "bench/PanelScreen.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/LzoCodec.h"
#include "devices/compiler/PackageBytes.h"
#include "editor/TavolexAppState.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr UINT kSystemBlock = 272;
constexpr int kJpegQuality = 90;

struct tagScreenWork {
  Bytes block;   // the screen block as compiled, before compression
  Bytes pixels;  // its page picture as 32-bit BGRX pixels
  int width = 0;
  int height = 0;
};

// The 5-6-5 page picture (blue in the high bits) widened to what the JPEG encoder reads.
Bytes Widen(const BYTE* picture, int pixels) {
  Bytes out(static_cast<std::size_t>(pixels) * 4);
  for (int i = 0; i < pixels; ++i) {
    const WORD value = GetPackageU16(picture + 2 * i);
    out[4 * i] = static_cast<BYTE>((value >> 11) << 3);
    out[4 * i + 1] = static_cast<BYTE>(((value >> 5) & 0x3F) << 2);
    out[4 * i + 2] = static_cast<BYTE>((value & 0x1F) << 3);
  }
  return out;
}

// Every screen block of a compiled package, unpacked, with its page picture.
std::vector<tagScreenWork> ScreensOf(const Bytes& package, int width, int height) {
  std::vector<tagScreenWork> screens;
  const WORD count = GetPackageU16(package.data() + 0xEE);
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = package.data() + kSystemBlock + 16 * i;
    const UINT offset = GetPackageU32(entry), plain = GetPackageU32(entry + 4), packed = GetPackageU32(entry + 8);
    tagScreenWork work;
    work.block.resize(plain);
    if (packed) CLzoCodec::Decompress(package.data() + offset, packed, work.block.data(), plain);
    else std::copy(package.data() + offset, package.data() + offset + plain, work.block.begin());
    const UINT picture = GetPackageU32(work.block.data() + 4), length = GetPackageU32(work.block.data() + 8);
    if (picture && length == static_cast<UINT>(width * height * 2) && picture + length <= plain) {
      work.pixels = Widen(work.block.data() + picture, width * height);
      work.width = width;
      work.height = height;
    }
    screens.push_back(std::move(work));
  }
  return screens;
}

// 200 alarms on coils, 50 data saving items on registers, 4 recipes of 10 variables and 50
// rows: the tables the compile builds besides the screens.
void AddTables(CProject& project) {
  for (int i = 0; i < 200; ++i) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    alarm->Info().type = i % 8;
    alarm->Info().station = 1;
    alarm->Info().address = i;
    alarm->SetText("Alarm text of a generated alarm");
    project.GetAlarmDataMG()->AppendNode(std::move(alarm));
  }
  for (int i = 0; i < 50; ++i) {
    auto item = std::make_unique<CHistoryDataNode>();
    item->SetName("Generated item");
    item->Info().station = 1;
    item->Info().dataType = 1 + i % 5;
    item->Info().address = 2 * i;
    project.GetHistoryDataMG()->AppendNode(std::move(item));
  }
  for (int r = 0; r < 4; ++r) {
    auto* list = new CFormulaDataList;
    for (int v = 0; v < 10; ++v) {
      tagFormulaVariable variable;
      variable.station = 1;
      variable.dataType = static_cast<DWORD>(v % 6);
      variable.address = static_cast<DWORD>(100 * r + 2 * v);
      variable.decimalPlaces = 1;
      variable.defaultValue = 12.3 * v;
      list->AppendNode(new CFormulaDataNode(variable));
    }
    list->SetRecipeCount(50);
    project.GetFormulaDataMG()->AddList(list);
  }
}

// The data saving and recipe lists take new ids from the clock; a package kept for
// comparison gets fixed ones, so that two builds' packages can match byte for byte.
void FixListId(CProject& project) {
  CHistoryDataMG* history = project.GetHistoryDataMG();
  Bytes record(static_cast<std::size_t>(history->Save(nullptr, 0)));
  if (record.size() >= 36 && history->Save(record.data(), static_cast<UINT>(record.size())) > 0) {
    PutPackageU32(record.data() + record.size() - 36, 0x12345678);  // before the next id and the reserved bytes
    history->Load(record.data(), static_cast<UINT>(record.size()));
  }
  CFormulaDataList::SeedListIds(1);
  CFormulaDataMG* recipes = project.GetFormulaDataMG();
  for (int i = 0; i < recipes->GetListCount(); ++i) recipes->GetListAt(i)->RenewListId();
}

void CompilePackageAgainstLibraries(benchmark::State& state) {
  const Bytes& file = bench_project::GeneratedProject();
  CProject project;
  if (project.Load(file.data(), static_cast<UINT>(file.size())) != static_cast<int>(file.size())) {
    state.SkipWithError("the generated project did not load whole");
    return;
  }
  const char* keep = std::getenv("TAVOLEX_BENCH_PACKAGE");
  AddTables(project);
  if (keep) FixListId(project);
  theApp.SetCurrentProject(&project);
  CCompileExImageMG::GetInstance().SetProjectPath("/tmp/bench-package.RVLM");
  Bytes package;
  auto compile = [&] {
    BYTE* image = nullptr;
    CString error;
    const int size = project.Compile(image, error);
    std::unique_ptr<BYTE[]> owned(image);
    if (size > 0) package.assign(image, image + size);
    return size;
  };
  if (compile() <= 0) {
    state.SkipWithError("the generated project did not compile");
    theApp.SetCurrentProject(nullptr);
    return;
  }
  // TAVOLEX_BENCH_PACKAGE=FILE keeps the package, so that a change meant to keep its bytes
  // can be checked against a build from before it.
  if (keep)
    std::ofstream(keep, std::ios::binary).write(reinterpret_cast<const char*>(package.data()),
                                                static_cast<std::streamsize>(package.size()));
  const std::vector<tagScreenWork> screens =
      ScreensOf(package, static_cast<int>(project.GetDevice()->GetWidth()), static_cast<int>(project.GetDevice()->GetHeight()));
  lzo_init();
  Bytes work(LZO1X_1_MEM_COMPRESS);
  Bytes packed;
  tjhandle jpeg = tjInitCompress();
  double ours = 0, oursProcessor = 0;
  double anchor = 0, anchorProcessor = 0;
  for (auto _ : state) {
    oursProcessor += bench::ProcessorSeconds(
        [&] { ours += bench_screen::Seconds([&] { benchmark::DoNotOptimize(compile()); }); });
    anchorProcessor += bench::ProcessorSeconds([&] { anchor += bench_screen::Seconds([&] {
      for (const tagScreenWork& screen : screens) {
        packed.resize(static_cast<std::size_t>(CLzoCodec::CompressBound(static_cast<UINT>(screen.block.size()))));
        lzo_uint written = 0;
        lzo1x_1_compress(screen.block.data(), screen.block.size(), packed.data(), &written, work.data());
        benchmark::DoNotOptimize(written);
        if (screen.pixels.empty()) continue;
        unsigned char* encoded = nullptr;
        unsigned long size = 0;
        tjCompress2(jpeg, screen.pixels.data(), screen.width, screen.width * 4, screen.height, TJPF_BGRX, &encoded,
                    &size, TJSAMP_420, kJpegQuality, 0);
        benchmark::DoNotOptimize(size);
        tjFree(encoded);
      }
    }); });
  }
  tjDestroy(jpeg);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["compile_ms"] = ours * 1000 / iterations;
  state.counters["anchor_ms"] = anchor * 1000 / iterations;
  state.counters["ratio"] = ours / anchor;
  // The same ratio in processor time, steadier where other work shares the machine.
  state.counters["ratio_processor"] = oursProcessor / anchorProcessor;
  state.counters["package_bytes"] = static_cast<double>(package.size());
  project.ClearCompileCaches();
  CCompileExImageMG::GetInstance().SetProjectPath("");
  theApp.SetCurrentProject(nullptr);
}
BENCHMARK(CompilePackageAgainstLibraries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
