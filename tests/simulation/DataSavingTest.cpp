// Data saving on the logic worker: when samples are taken (fixed time, trigger), the
// saved-data and page-data CSV files, the automatic append, and the import of address values.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "foundation/common/Language.h"
#include "platform/ResourceTestSupport.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "simulation/DataImportReader.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsDataMG.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "support/ImportAreas.h"
#include "support/SimulatedProject.h"
#include "tests/support/ReadOnlyFolder.h"

namespace {

using sim_test::SetData;
constexpr LONGLONG kPcTime = 1700000000;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class DataSaving : public testing::Test {
 protected:
  void SetUp() override {
    m_logic.SetClocks([this] { return m_tick; }, [this] { return kPcTime + static_cast<LONGLONG>(m_tick / 1000); });
  }
  CHistoryDataNode* AddItem(const char* name, int dataType, int decimals, int address) {
    auto node = std::make_unique<CHistoryDataNode>();
    std::strncpy(node->Info().name, name, tagHistoryDataNode::kNameSize - 1);
    node->Info().port = 0;
    node->Info().station = 1;
    node->Info().dataType = dataType;
    node->Info().addressType = CPLCMitsubishiBase::kRegisterD;
    node->Info().address = address;
    node->Info().decimalPlaces = decimals;
    CHistoryDataNode* item = node.get();
    EXPECT_TRUE(m_sample.Project().GetHistoryDataMG()->AppendNode(std::move(node)));
    return item;
  }
  // The project collected as a simulation start does: the logic gets its jobs.
  void Collect() {
    CHMIControlsDataMG collector(&m_master, &m_logic);
    collector.CollectProject(&m_sample.Project());
    m_screens.SetProject(&m_sample.Project());
    m_logic.SetProject(&m_sample.Project());
  }
  void StoreRegisters(int first, std::vector<WORD> values) {
    m_master.GetMemory()->Store(1, true, static_cast<DWORD>(first), values.data(), static_cast<DWORD>(values.size()));
  }
  int PassesUntil(ULONGLONG tick) {
    int samples = 0;
    while (m_tick < tick) {
      m_tick += 200;
      const std::size_t before = m_logic.GetDataSaveRecords().size();
      m_logic.Tick();
      samples += static_cast<int>(m_logic.GetDataSaveRecords().size() - before);
    }
    return samples;
  }

  sim_test::CSimulatedProject m_sample;
  resource_test::CTemporaryFolder m_folder;
  CHMICommManager m_master{false};
  CHMIExecuteDrawMG m_screens{&m_master};
  CHMIExecuteLogicProcess m_logic{&m_screens, &m_master, false};
  ULONGLONG m_tick = 0;
};

TEST_F(DataSaving, FixedTimeSamplesWhenTheIntervalIsExceeded) {
  m_sample.Project().GetHistoryDataMG()->SetInterval(10);
  AddItem("Level", 2, 0, 100);
  Collect();
  StoreRegisters(m_sample.Register(100), {42});
  // The first pass notes the time; a sample follows once more than 10 s of PC time passed.
  EXPECT_EQ(PassesUntil(10800), 0);
  EXPECT_EQ(PassesUntil(11000), 1);
  EXPECT_EQ(PassesUntil(21800), 0);
  EXPECT_EQ(PassesUntil(22000), 1);
  const auto& records = m_logic.GetDataSaveRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->values, std::vector<DWORD>{42});
  EXPECT_EQ(records[1]->time - records[0]->time, 11);
}

TEST_F(DataSaving, TriggerSamplesWhenTheValueChangesToMeetTheCondition) {
  CProject& project = m_sample.Project();
  project.SetSystemParameter(48, 1);  // trigger mode
  const int trigger[] = {0, 1, 1, CPLCMitsubishiBase::kRegisterD, 50};  // port, station, type, area, address
  for (int i = 0; i < 5; ++i) project.SetSystemParameter(49 + i, trigger[i]);
  project.SetSystemParameter(54, 2);  // greater than
  project.SetSystemParameter(55, 100);
  project.SetSystemParameter(56, 0);
  AddItem("Level", 1, 0, 100);
  Collect();
  struct Step {
    WORD trigger;
    int samples;
  } steps[] = {{50, 0}, {150, 1}, {150, 0}, {160, 1}, {90, 0}};
  PassesUntil(200);  // the first check only notes the tick count
  for (const Step& step : steps) {
    StoreRegisters(m_sample.Register(50), {step.trigger});
    EXPECT_EQ(PassesUntil(m_tick + 400), step.samples) << step.trigger;
  }
}

TEST_F(DataSaving, SavedDataLinesFormatEachItemByItsType) {
  AddItem("Count", 4, 0, 100);
  AddItem("Level", 1, 2, 102);
  AddItem("Flag", 0, 0, 103);
  Collect();
  CHMIExecuteLogicProcess::tagDataSaveNode record;
  record.time = kPcTime;
  record.values = {0xFFFFFFFF, 1234, 0xFF};
  EXPECT_EQ(m_logic.SavedDataHeader(), std::string(CLanguage::GetInstance().LoadText(7858)) + ",Count,Level,Flag");
  const std::string line = m_logic.SavedDataLine(record);
  EXPECT_EQ(line.substr(line.find(',')), ",4294967295,12.34,-1");
  record.values.push_back(5);  // a value without an item gets only its comma
  const std::string longer = m_logic.SavedDataLine(record);
  EXPECT_EQ(longer.substr(longer.size() - 1), ",");
}

TEST_F(DataSaving, AutoSaveAppendsAndLeavesTheFileReadOnly) {
  m_sample.Project().GetHistoryDataMG()->SetInterval(0);
  AddItem("Level", 2, 1, 100);
  Collect();
  StoreRegisters(m_sample.Register(100), {125});
  const std::filesystem::path file = m_folder.Path() / "saved.csv";
  m_logic.SetAutoSave(true, file.string());
  PassesUntil(3200);  // samples at 1 s, 2 s and 3 s of PC time
  const std::string text = ReadText(file);
  const std::string header = m_logic.SavedDataHeader() + "\r\n";
  ASSERT_EQ(text.compare(0, header.size(), header), 0) << text;
  int lines = 0;
  for (std::size_t at = text.find(",12.5\r\n"); at != std::string::npos; at = text.find(",12.5\r\n", at + 1)) ++lines;
  EXPECT_EQ(lines, 3);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0222, 0u) << "read-only between appends";
  // The export writes the same lines.
  const std::filesystem::path exported = m_folder.Path() / "export.csv";
  m_logic.ExportSavedData();  // no path yet: nothing written
  m_logic.RequestSavedExport(exported.string());
  m_logic.RunRequests();
  EXPECT_EQ(ReadText(exported), text);
}

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_exportsTold;

LRESULT RecordExportDone(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UWM_SIM_EXPORT_DONE) g_exportsTold.emplace_back(wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// A window that keeps what the logic tells it of its exports.
HWND MakeExportWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RecordExportDone;
  windowClass.lpszClassName = "DataSavingExportTold";
  RegisterClassA(&windowClass);
  g_exportsTold.clear();
  return CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

void TakePostedMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

// Both exports are written whole and then put in place of the last one: into a folder that
// cannot be written they say why (the window names the file and the reason) and the last
// export stays as it was, with no piece of the new one beside it.
TEST_F(DataSaving, AnExportThatCannotBeWrittenSaysWhyAndKeepsTheLastOne) {
  AddItem("Level", 2, 0, 100);
  Collect();
  StoreRegisters(m_sample.Register(100), {7});
  const HWND told = MakeExportWindow();
  m_logic.SetNotifyWindow(told);
  const std::filesystem::path folder = m_folder.Path() / "exports";
  std::filesystem::create_directory(folder);
  for (const char* name : {"DataExport.csv", "Main.csv"}) std::ofstream(folder / name) << "the last export\r\n";

  struct Case {
    const char* name;
    WPARAM request;
  } const cases[] = {{"DataExport.csv", CHMIExecuteLogicProcess::kRequestSavedExport},
                     {"Main.csv", CHMIExecuteLogicProcess::kRequestPageExport}};
  {
    test::CReadOnlyFolder readOnly(folder);
    ASSERT_EQ(readOnly.Failure(), "");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      g_exportsTold.clear();
      const std::string path = (readOnly.Path() / c.name).string();
      if (c.request == CHMIExecuteLogicProcess::kRequestSavedExport) m_logic.RequestSavedExport(path);
      else m_logic.RequestPageExport(path);
      m_logic.RunRequests();
      TakePostedMessages();
      ASSERT_EQ(g_exportsTold.size(), 1u);
      EXPECT_EQ(g_exportsTold[0].first, c.request);
      EXPECT_NE(g_exportsTold[0].second, 0) << "a failed export is told as a success";
      EXPECT_EQ(ReadText(folder / c.name), "the last export\r\n");
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);

  // Where it can be written, the export takes the last one's place and says it is done.
  for (const Case& c : cases) {
    g_exportsTold.clear();
    const std::string path = (folder / c.name).string();
    if (c.request == CHMIExecuteLogicProcess::kRequestSavedExport) m_logic.RequestSavedExport(path);
    else m_logic.RequestPageExport(path);
    m_logic.RunRequests();
    TakePostedMessages();
    ASSERT_EQ(g_exportsTold.size(), 1u);
    EXPECT_EQ(g_exportsTold[0].second, 0);
    EXPECT_NE(ReadText(folder / c.name), "the last export\r\n") << c.name;
  }
  m_logic.SetNotifyWindow(nullptr);
  DestroyWindow(told);
}

class PageData : public DataSaving {
 protected:
  std::filesystem::path ExportPage() {
    const std::filesystem::path file = m_folder.Path() / "page.csv";
    m_logic.RequestPageExport(file.string());
    m_logic.RunRequests();
    return file;
  }
};

TEST_F(PageData, ExportListsEachAddressOnceAndImportWritesItBack) {
  CControlBase* number = m_sample.AddRegisterControl(0, 14, 0, 0, 100);
  SetData(*number, {"Var Type"}, 4);
  CControlBase* same = m_sample.AddRegisterControl(0, 14, 0, 50, 100);
  SetData(*same, {"Var Type"}, 4);
  CControlBase* lamp = m_sample.Add(0, 12, 0, 100);
  lamp->SetCoilType(CPLCMitsubishiBase::kCoilX);
  lamp->SetCoilAddr(15);
  Collect();
  StoreRegisters(m_sample.Register(100), {0xFFFF, 0xFFFF});
  const WORD on = 1;
  m_master.GetMemory()->Store(1, false, static_cast<DWORD>(m_sample.Coil(CPLCMitsubishiBase::kCoilX, 15)), &on, 1);

  const std::string text = ReadText(ExportPage());
  CLanguage& language = CLanguage::GetInstance();
  const std::string expected = std::string(language.LoadText(714)) + "\r\n" + "1,D100," + language.LoadText(6605) +
                               ",-1,\r\n" + "1,X17," + language.LoadText(6601) + ",1,\r\n";
  EXPECT_EQ(text, expected);

  // Imported, the same file writes the same values to the PLC.
  m_logic.RequestImport((m_folder.Path() / "page.csv").string());
  m_logic.RunRequests();
  const auto writes = m_master.GetQueuedWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].kind, 1);
  EXPECT_EQ(writes[0].station, 1);
  EXPECT_EQ(writes[0].first, m_sample.Register(100));
  EXPECT_EQ(writes[0].count, 2);
  EXPECT_EQ(writes[0].value, 0xFFFFFFFFu);
  EXPECT_EQ(writes[1].kind, 0);
  EXPECT_EQ(writes[1].first, m_sample.Coil(CPLCMitsubishiBase::kCoilX, 15));
  EXPECT_EQ(writes[1].value, 1u);
}

TEST(DataImport, LinesGiveTheirWrites) {
  struct Case {
    const char* text;
    std::vector<tagImportWrite> expected;  // coil, area, station, address, type, count, value
  } cases[] = {
      {"10,X17,Bit,1", {{true, 0, 10, 15, 0, 1, 1}}},
      {"3\tD7\tSigned Word\t-1", {{false, 0, 3, 7, 1, 1, 0xFFFF}}},
      {"3,D7,Unsigned Double Word,-1\r\n4,M9,Bit,0", {{false, 0, 3, 7, 4, 2, 0xFFFFFFFF}, {true, 5, 4, 9, 0, 1, 0}}},
      {"1,D2,Float ,1.5", {{false, 0, 1, 2, 5, 2, 0x3FC00000}}},
      {"1,D2,Nothing,5", {{false, 0, 1, 2, 1, 1, 5}}},  // an unknown type: a word for a register area
      {"data,address\n7,D3", {{false, 0, 10, 3, 1, 1, 7}}},  // the header names the columns
      // Another language's header is no header; a bit type on a register area stays a bit.
      {"站号,地址,类型,数据,\n1,D3,Bit,1", {{false, 0, 1, 3, 0, 1, 1}}},
      {"1,D70000,Signed Word,5", {}},  // past 16 bits: not on another address
      {"1,Q5,Bit,1\n1,D5\n1,X8,Bit,1\n,,,\n", {}},  // no area, no value, 8 is no octal digit, empty
  };
  for (const Case& c : cases) {
    std::vector<tagImportWrite> writes;
    CDataImportReader(sim_test::FxImportAreas()).ReadText(c.text, std::strlen(c.text), writes);
    ASSERT_EQ(writes.size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < writes.size(); ++i) {
      const tagImportWrite& got = writes[i];
      const tagImportWrite& want = c.expected[i];
      EXPECT_EQ(got.coil, want.coil) << c.text;
      EXPECT_EQ(got.area, want.area) << c.text;
      EXPECT_EQ(got.station, want.station) << c.text;
      EXPECT_EQ(got.address, want.address) << c.text;
      EXPECT_EQ(got.dataType, want.dataType) << c.text;
      EXPECT_EQ(got.count, want.count) << c.text;
      EXPECT_EQ(got.value, want.value) << c.text;
    }
  }
}

}  // namespace
