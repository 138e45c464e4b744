// The sample project as the compile, download and export checks use it: tvx new --sample
// writes pages with one control of each of the 38 types, each on addresses of its
// own, and the file loads and saves to the same bytes, compiles and reads back whole on
// every page size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ResourceTestSupport.h"
#include "platform/TempFolder.h"
#include "platform/win/CodePage.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlLine.h"
#include "controls/ControlPolygon.h"
#include "controls/ControlHistoryCurveDay.h"
#include "controls/CurveRecords.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/EventBase.h"
#include "project/LayoutAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

class TvxSampleTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (m_folder / name).string(); }
  resource_test::RunResult Tvx(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TAVOLEX_TVX);
    return resource_test::Run(arguments, m_folder.Path());
  }
  // The type of every control on every page, as tvx edit lists a page's selection.
  std::multiset<int> ControlTypes(const std::string& project) {
    std::multiset<int> types;
    const std::regex line("control [0-9]+ type ([0-9]+) at");
    for (int screen = 0;; ++screen) {
      const resource_test::RunResult page =
          Tvx({"edit", project, Path("listed.RVLM"), "--screen", std::to_string(screen), "select-all"});
      if (page.exitCode != 0) break;
      for (std::sregex_iterator it(page.out.begin(), page.out.end(), line), end; it != end; ++it)
        types.insert(std::stoi((*it)[1]));
    }
    return types;
  }

  // The clock register row of the address list and every row that lies in the clock's six
  // registers besides it; empty first when the list has no clock.
  std::pair<std::string, std::vector<std::string>> ClockAndRowsInIt(const std::string& project) {
    const resource_test::RunResult list = Tvx({"comm-list", project});
    const std::regex address("@([A-Z]+)([0-9]+) \\| (.*)$");
    std::string clock;
    std::string clockType;
    long clockFirst = -1;
    std::istringstream rows(list.out);
    std::vector<std::string> all;
    for (std::string row; std::getline(rows, row);) {
      all.push_back(row);
      std::smatch match;
      if (row.find("RTC Control Register") == std::string::npos || !std::regex_search(row, match, address)) continue;
      clock = row;
      clockType = match[1];
      clockFirst = std::stol(match[2]);
    }
    std::vector<std::string> inside;
    for (const std::string& row : all) {
      std::smatch match;
      if (row == clock || !std::regex_search(row, match, address) || match[1] != clockType || match[3] == "Bit") continue;
      const long at = std::stol(match[2]);
      const std::string type = match[3];
      const long words = type.find("Double") != std::string::npos || type.find("Float") != std::string::npos ? 2 : 1;
      if (at + words > clockFirst && at < clockFirst + 6) inside.push_back(row);
    }
    return {clock, inside};
  }

  resource_test::CTemporaryFolder m_folder;
};

}  // namespace

TEST_F(TvxSampleTest, EveryTypeOnceOnAddressesOfItsOwnAndTheFileKeepsItsBytes) {
  const std::string sample = Path("sample.RVLM");
  const resource_test::RunResult made = Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", sample});
  ASSERT_EQ(made.exitCode, 0) << made.err;

  const std::multiset<int> types = ControlTypes(sample);
  std::set<int> expected;
  for (int type = kFirstControlType; type <= kLastControlType; ++type) expected.insert(type);
  EXPECT_EQ(std::set<int>(types.begin(), types.end()), expected);
  EXPECT_EQ(types.size(), expected.size()) << "a type placed twice";

  // The project's default port (parameter 16, listed when not 0) is the one the controls use.
  const resource_test::RunResult dump = Tvx({"dump", sample});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_EQ(dump.out.find("\n16="), std::string::npos) << dump.out;

  const resource_test::RunResult again = Tvx({"roundtrip", sample});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;

  // No two rows of the address list share an address; the alarm, the data-saving item and
  // the recipe are among them, on the port's PLC.
  const resource_test::RunResult list = Tvx({"comm-list", sample});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  std::istringstream rows(list.out);
  std::set<std::string> addresses;
  std::set<std::string> owners;
  std::string row;
  int count = 0;
  const std::regex fields("[0-9]+ \\| ([^|]+) \\| [^|]+ \\| (COM1:[0-9]+@[A-Z]+[0-9]+) \\| .*");
  while (std::getline(rows, row)) {
    std::smatch match;
    if (!std::regex_match(row, match, fields)) continue;
    ++count;
    EXPECT_TRUE(addresses.insert(match[2]).second) << "shared: " << row;
    owners.insert(match[1].str().substr(0, 4));
  }
  EXPECT_GT(count, 20) << list.out;
  EXPECT_EQ(std::to_string(count), list.out.substr(6, list.out.find('\n') - 6)) << "a row on another port\n" << list.out;
  for (const char* owner : {"Alar", "Save", "Form", "Page"}) EXPECT_EQ(owners.count(owner), 1u) << owner << list.out;
}

// A new project and the sample put new controls on the same port and station: the editor's
// defaults as a fresh profile holds them (COM1, station 10), as File > New takes them.
TEST_F(TvxSampleTest, NewProjectAndSampleStartControlsOnTheEditorsDefaultPortAndStation) {
  const std::string profile = "XDG_CONFIG_HOME=" + Path("config");
  for (const bool sample : {false, true}) {
    const std::string project = Path(sample ? "sample.RVLM" : "plain.RVLM");
    std::vector<std::string> made{"/usr/bin/env", profile, TAVOLEX_TVX, "new", "--device", "2020", "--plc", "9000"};
    if (sample) made.push_back("--sample");
    made.push_back(project);
    ASSERT_EQ(resource_test::Run(made, m_folder.Path()).exitCode, 0);
    const resource_test::RunResult dump = Tvx({"dump", project});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // Parameter 16 (the port) is listed only when it is not 0, COM1.
    EXPECT_EQ(dump.out.find("\n16="), std::string::npos) << sample << dump.out;
    EXPECT_NE(dump.out.find("\n17=10\n"), std::string::npos) << sample << dump.out;
  }
}

// Every control a person inserts into a new project starts on addresses its PLC takes, on
// every PLC of the catalogue: also where the numbers do not start at 0 (the Modbus PLCs that
// count from 1 and from 40001), so that a new project compiles as it is built.
TEST(NewProjectControls, EveryTypeInsertedStartsOnAddressesItsPlcTakes) {
  for (const int protocol : {1000, 2000, 2001, 2002, 9000, 9001, 9002}) {
    SCOPED_TRACE(protocol);
    CProject project;
    ASSERT_EQ(project.ReplaceDevice(2020), 1);
    project.AttachDevice();
    project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(protocol));
    project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);
    theApp.SetCurrentProject(&project);
    CScreensList& screens = *project.GetScreensList();
    CScreenBase* screen = screens.GetScreenCount() ? screens.GetScreenAt(0) : project.AddScreen();
    ASSERT_NE(screen, nullptr);
    const auto expectAddressesTaken = [&](CControlBase* control, int type) {
      ASSERT_NE(control, nullptr) << type;
      CCompileError errors;
      control->Validate(&errors);
      for (POSITION at = errors.GetHeadPosition(); at;) {
        const int code = errors.GetNext(at)->code;
        EXPECT_NE(code, CCompileError::kRegisterAddress) << "type " << type << " register " << control->GetRegisterAddr();
        EXPECT_NE(code, CCompileError::kCoilAddress) << "type " << type << " coil " << control->GetCoilAddr();
      }
    };
    // Inserted by a menu command, and drawn with the mouse from a toolbar.
    for (int type = kFirstControlType; type <= kLastControlType; ++type) {
      expectAddressesTaken(screen->CreateControl(type), type);
      screen->NewPendingControl(type);
      expectAddressesTaken(screen->GetPendingControl(), type);
      screen->DropPendingControl();
    }
    theApp.SetCurrentProject(nullptr);
  }
}

// The sample's history curves draw each channel in the default colour of its row, the colour
// the channel dialog gives a row there, so that a channel a person adds (the next row) never
// comes in the colour of one the sample has.
TEST_F(TvxSampleTest, HistoryCurveChannelsTakeTheirRowsDefaultColour) {
  const std::string sample = Path("sample.RVLM");
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", sample}).exitCode, 0);
  std::ifstream in(sample, std::ios::binary);
  const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  CProject project;
  theApp.SetCurrentProject(&project);
  ASSERT_GT(project.Load(bytes.data(), static_cast<UINT>(bytes.size())), 0);
  int curves = 0;
  CScreensList& screens = *project.GetScreensList();
  for (int s = 0; s < screens.GetScreenCount(); ++s) {
    for (auto* node = screens.GetScreenAt(s)->GetControls().GetHead(); node; node = node->pNext) {
      const tagHistoryCurveData* data = nullptr;
      if (auto* curve = dynamic_cast<CControlHistoryCurve*>(node->pItem)) data = curve->GetCurveData();
      if (auto* day = dynamic_cast<CControlHistoryCurveDay*>(node->pItem)) data = day->GetCurveData();
      if (!data) continue;
      ++curves;
      ASSERT_FALSE(data->entries.empty());
      for (std::size_t row = 0; row < data->entries.size(); ++row)
        EXPECT_EQ(data->entries[row].colour, GetCurveDefaultColor(static_cast<int>(row))) << node->pItem->GetType();
      EXPECT_NE(GetCurveDefaultColor(static_cast<int>(data->entries.size())), data->entries.back().colour);
    }
  }
  theApp.SetCurrentProject(nullptr);
  EXPECT_EQ(curves, 2);
}

// On a regular page, on a narrow upright one and on the cloud cover's area below its status
// strip, every control the page can hold fits inside it at no less than its type needs; a
// type that needs more than an empty page leaves is named on stderr and left out.
TEST_F(TvxSampleTest, CompilesOnEveryPageSizeAndThePackageReadsBackWithEveryChecksum) {
  struct Model {
    const char* type;
    std::set<int> leftOut;
    int leastScreens;
  };
  const Model models[] = {{"2020", {}, 2}, {"2041", {33}, 5}, {"3010", {23, 33}, 10}};
  for (const Model& model : models) {
    SCOPED_TRACE(model.type);
    const std::string sample = Path("sample.RVLM");
    const resource_test::RunResult made = Tvx({"new", "--device", model.type, "--plc", "2001", "--sample", sample});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::set<int> leftOut;
    const std::regex left("leaves out [^\n]* \\(type ([0-9]+)\\)");
    for (std::sregex_iterator it(made.err.begin(), made.err.end(), left), end; it != end; ++it)
      leftOut.insert(std::stoi((*it)[1]));
    EXPECT_EQ(leftOut, model.leftOut) << made.err;

    const resource_test::RunResult compiled = Tvx({"compile", sample, Path("sample.bin")});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
    const resource_test::RunResult dump = Tvx({"dump-package", Path("sample.bin")});
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    EXPECT_NE(dump.out.find("system block crc ok"), std::string::npos) << dump.out;
    const std::regex screen("screen [0-9]+: at [0-9]+, .*\n");
    int screens = 0, checked = 0;
    for (std::sregex_iterator it(dump.out.begin(), dump.out.end(), screen), end; it != end; ++it, ++screens)
      checked += it->str().find("crc ok") != std::string::npos;
    EXPECT_GE(screens, model.leastScreens) << dump.out;
    EXPECT_EQ(checked, screens) << dump.out;
  }
}

// Used in Chinese, the names of the left-out types reach the terminal in UTF-8, not in the
// program's code page.
TEST_F(TvxSampleTest, LeftOutTypesAreNamedInUtf8InChinese) {
  const std::string home = Path("state");
  std::filesystem::create_directories(home);
  std::ofstream(home + "/Tavolex.INI", std::ios::binary) << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=1\r\n";
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_HOME", home);
  const resource_test::RunResult made =
      Tvx({"new", "--device", "3010", "--plc", "2001", "--sample", Path("sample.RVLM")});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_NE(made.err.find("leaves out " + platform::WideToUtf8(u"历史曲线") + " (type 23)"), std::string::npos)
      << made.err;
}

// The first-generation panel's image is another format: dump-package names it and checks its
// CRC, and still fails, as it reads no screen of it.
TEST_F(TvxSampleTest, FirstGenerationImageIsNamedNotRead) {
  const std::string sample = Path("first.RVLM");
  ASSERT_EQ(Tvx({"new", "--device", "100", "--plc", "2001", "--sample", sample}).exitCode, 0);
  const std::string image = Path("first.bin");
  ASSERT_EQ(Tvx({"compile", sample, image}).exitCode, 0);
  const resource_test::RunResult dump = Tvx({"dump-package", image});
  EXPECT_EQ(dump.exitCode, 1);
  EXPECT_NE(dump.out.find("first-generation image (panel model 100)"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("crc ok"), std::string::npos) << dump.out;

  std::string bytes;
  {
    std::ifstream in(image, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 100u);
  const std::string changed = Path("changed.bin");
  bytes[100] = static_cast<char>(bytes[100] ^ 1);
  std::ofstream(changed, std::ios::binary) << bytes;
  const resource_test::RunResult wrong = Tvx({"dump-package", changed});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.out.find("crc WRONG"), std::string::npos) << wrong.out;

  const std::string cut = Path("cut.bin");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const resource_test::RunResult shorter = Tvx({"dump-package", cut});
  EXPECT_EQ(shorter.exitCode, 1);
  EXPECT_NE(shorter.out.find("not a package"), std::string::npos) << shorter.out;
}

// A limit or constant that its control's data type cannot hold comes only from a file (the
// pane refuses it): the compile names each one with its type's range instead of holding it
// to the type's end, and compiles once they fit.
TEST_F(TvxSampleTest, LimitsAndConstantsPastTheirTypeAreNamedByTheCompile) {
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", Path("s.RVLM")}).exitCode, 0);
  ASSERT_EQ(Tvx({"set", Path("s.RVLM"), Path("past.RVLM"), "--screen", "0", "--control", "14", "Max=99999999999"})
                .exitCode,
            0);
  ASSERT_EQ(Tvx({"set", Path("past.RVLM"), Path("past.RVLM"), "--screen", "0", "--control", "9", "Set Value=2",
                 "Operate Value=40000"})
                .exitCode,
            0);
  const resource_test::RunResult past = Tvx({"compile", Path("past.RVLM"), Path("past.bin")});
  EXPECT_EQ(past.exitCode, 1);
  EXPECT_NE(past.err.find("Control:[Number Set_14]: Max (99999999999) is outside the range of its data type "
                          "[-32768, 32767]\n"),
            std::string::npos)
      << past.err;
  EXPECT_NE(past.err.find("Control:[Word Button_9]: Operate Value (40000) is outside the range of its data type "
                          "[-32768, 32767]\n"),
            std::string::npos)
      << past.err;
  EXPECT_FALSE(std::filesystem::exists(Path("past.bin")));
  ASSERT_EQ(Tvx({"set", Path("past.RVLM"), Path("fits.RVLM"), "--screen", "0", "--control", "9", "Var Type=2"})
                .exitCode,
            0);
  ASSERT_EQ(Tvx({"set", Path("fits.RVLM"), Path("fits.RVLM"), "--screen", "0", "--control", "14", "Max=32767"})
                .exitCode,
            0);
  const resource_test::RunResult fits = Tvx({"compile", Path("fits.RVLM"), Path("fits.bin")});
  EXPECT_EQ(fits.exitCode, 0) << fits.out << fits.err;
}

TEST_F(TvxSampleTest, WrongCommandLines) {
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"new", "--sample", Path("a.RVLM")},
                                             {"new", "--device", "2020", "--sample", "--sample", Path("a.RVLM")},
                                             {"new", "--device", "2020", "--bogus", Path("a.RVLM")},
                                             {"new", "--device", "2020", Path("a.RVLM"), Path("b.RVLM")}})
    EXPECT_EQ(Tvx(wrong).exitCode, 2) << wrong.back();
  EXPECT_EQ(Tvx({"new", "--device", "1", "--plc", "2001", "--sample", Path("a.RVLM")}).exitCode, 1);
}

// The sample asks each PLC of the catalogue where its numbering starts, so that it compiles
// on every one of them: a Modbus PLC counting its registers from 40001 included. One PLC per
// case, each on a page of each kind (landscape, narrow upright, the cloud cover) and on the
// first generation.
class TvxSampleOnEveryPlc : public TvxSampleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TvxSampleOnEveryPlc, CompilesOnEveryKindOfModel) {
  for (const char* model : {"2020", "2041", "3010", "100"}) {
    SCOPED_TRACE(model);
    const std::string sample = Path("sample.RVLM");
    const resource_test::RunResult made = Tvx({"new", "--device", model, "--plc", GetParam(), "--sample", sample});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const resource_test::RunResult compiled = Tvx({"compile", sample, Path("sample.bin")});
    EXPECT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
    // The alarm and the saved data need a clock: without one their list dialogs do not close.
    const auto [clock, rowsInIt] = ClockAndRowsInIt(sample);
    EXPECT_FALSE(clock.empty()) << "no clock register";
    EXPECT_TRUE(rowsInIt.empty()) << clock << "\nshares its registers with\n" << rowsInIt.front();
  }
}

const char* const kCataloguePlcs[] = {"1000", "2000", "2001", "2002", "9000", "9001", "9002"};

INSTANTIATE_TEST_SUITE_P(Catalogue, TvxSampleOnEveryPlc, ::testing::ValuesIn(kCataloguePlcs));

// The cases above are the PLC catalogue, every entry of it.
TEST(TvxSamplePlcs, AreTheWholeCatalogue) {
  std::set<std::string> listed;
  CModelCatalogue::CWalk walk(CPLCCollection::GetInstance());
  for (int id = 0; walk.GetNext(&id, nullptr, nullptr);) listed.insert(std::to_string(id));
  EXPECT_EQ(listed, std::set<std::string>(std::begin(kCataloguePlcs), std::end(kCataloguePlcs)));
}

namespace {

constexpr int kFarDown = 1766588416;

// The sample's line ending, and its polygon's last point lying, kFarDown pixels down, as four
// bytes of a damaged file would say; each rectangle stays as it was (events off).
void PutFarPointsInto(CProject& project, std::set<int>& screens) {
  CEventBase::SetGlobalEnabled(0);
  CScreensList* pages = project.GetScreensList();
  for (int index = 0; pages && index < pages->GetScreenCount(); ++index) {
    for (auto* node = pages->GetScreenAt(index)->GetZOrder().GetHead(); node; node = node->pNext) {
      CControlBase* control = node->pItem;
      if (control->GetType() == CControlLine::kType) {
        CAttributeBase* end = control->GetLayoutAttributes()->FindAttribute("End Y");
        ASSERT_NE(end, nullptr);
        end->SetInt(kFarDown);
        screens.insert(index);
      } else if (auto* polygon = dynamic_cast<CControlPolygon*>(control)) {
        std::vector<BYTE> path(static_cast<std::size_t>(polygon->GetPathPoints().size() * 8));
        for (std::size_t i = 0; i < path.size() / 8; ++i) {
          const POINT point = polygon->GetPathPoints()[i];
          const int y = i + 1 == path.size() / 8 ? kFarDown : point.y;
          for (int b = 0; b < 4; ++b) {
            path[i * 8 + b] = static_cast<BYTE>(static_cast<unsigned>(point.x) >> (8 * b));
            path[i * 8 + 4 + b] = static_cast<BYTE>(static_cast<unsigned>(y) >> (8 * b));
          }
        }
        polygon->SetPolygonPath(path.data(), static_cast<UINT>(path.size()));
        screens.insert(index);
      }
    }
  }
  CEventBase::SetGlobalEnabled(1);
}

std::vector<BYTE> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The sample with a line and a polygon reaching 1766588416 pixels down: loading holds the far
// points to a page's length below the page, and the editor draws their pages at the cost of
// a page. The tool runs with 512 MB per allocation at most (a limit on its address space
// where it is not built with AddressSanitizer): a pixel kept for each pixel of the far line
// needs gigabytes at once.
TEST_F(TvxSampleTest, FarPointsOfAFileDrawAtThePagesCost) {
  const std::string sample = Path("sample.RVLM"), far = Path("far.RVLM");
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", sample}).exitCode, 0);
  std::set<int> screens;
  {
    CProject project;
    theApp.SetCurrentProject(&project);
    std::vector<BYTE> bytes = FileBytes(sample);
    ASSERT_EQ(project.Load(bytes.data(), static_cast<UINT>(bytes.size())), static_cast<int>(bytes.size()));
    PutFarPointsInto(project, screens);
    bytes.assign(static_cast<std::size_t>(project.Save(nullptr, 0)), 0);
    ASSERT_EQ(project.Save(bytes.data(), static_cast<UINT>(bytes.size())), static_cast<int>(bytes.size()));
    resource_test::WriteFile(far, std::string(bytes.begin(), bytes.end()));
    theApp.SetCurrentProject(nullptr);
  }
  ASSERT_FALSE(screens.empty()) << "the sample has no line or polygon";
  {
    CProject project;
    theApp.SetCurrentProject(&project);
    const std::vector<BYTE> bytes = FileBytes(far);
    ASSERT_EQ(project.Load(bytes.data(), static_cast<UINT>(bytes.size())), static_cast<int>(bytes.size()));
    int held = 0;
    for (int index : screens) {
      CScreenBase* page = project.GetScreensList()->GetScreenAt(index);
      for (auto* node = page->GetZOrder().GetHead(); node; node = node->pNext) {
        if (auto* line = dynamic_cast<CControlLine*>(node->pItem)) held += line->GetEndY() == 2 * page->GetHeight();
        if (auto* polygon = dynamic_cast<CControlPolygon*>(node->pItem))
          held += polygon->GetPathPoints().back().y == 2 * page->GetHeight();
      }
    }
    EXPECT_EQ(held, 2) << "the line's end and the polygon's point, a page's length below the page";
    theApp.SetCurrentProject(nullptr);
  }
#if defined(__SANITIZE_ADDRESS__)
  const char* existing = std::getenv("ASAN_OPTIONS");
  const std::string bound = "export ASAN_OPTIONS='" + std::string(existing ? existing : "") +
                            ":max_allocation_size_mb=512:allocator_may_return_null=0'; ulimit -t 300; exec \"$@\"";
#else
  const std::string bound = "ulimit -v 2097152; ulimit -t 300; exec \"$@\"";
#endif
  for (int screen : screens) {
    std::vector<std::string> command = {"sh", "-c", bound, "bounded", TAVOLEX_TVX, "render-editor", far,
                                        Path("far.png"), "--screen", std::to_string(screen)};
    const resource_test::RunResult drawn = resource_test::Run(command, m_folder.Path());
    EXPECT_EQ(drawn.exitCode, 0) << "screen " << screen << "\n" << drawn.out << drawn.err.substr(0, 2000);
    std::error_code missing;
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("far.png"), missing) &&
                std::filesystem::file_size(Path("far.png"), missing) > 0)
        << "screen " << screen << ": no picture";
    std::filesystem::remove(Path("far.png"), missing);
  }
}
