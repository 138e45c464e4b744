// The read plan built from a whole project after it was compiled in the same process, and
// the panel clock the simulation writes into the internal registers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "devices/compiler/CompileExImageMG.h"
#include "platform/ResourceTestSupport.h"
#include "platform/win/Clock.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/HMICommInsideManager.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIControlsDataMG.h"
#include "simulation/HMIExecuteMG.h"

namespace {

using resource_test::CTemporaryFolder;

// Simulates a generated project after compiling it in the same process, and drives the worker that
// writes the panel clock. The plan test walks the project's controls twice: to see that the
// compile left no link behind, then to store a value at each item's address and read it back
// through the control. The clock tests use a manual clock in UTC, while their waits run in real
// time.
std::vector<CControlBase*> ControlsOf(CProject& project) {
  std::vector<CControlBase*> controls;
  CScreensList* screens = project.GetScreensList();
  for (int i = 0; screens != nullptr && i < screens->GetScreenCount(); ++i) {
    CScreenBase* screen = screens->GetScreenAt(i);
    for (auto* node = screen->GetControls().GetHead(); node; node = node->pNext) controls.push_back(node->pItem);
  }
  return controls;
}

TEST(SimulationPlan, ACompiledProjectIsReadThroughItsItemsNotTheCompilesGroups) {
  CTemporaryFolder folder;
  const std::string sample = (folder / "sample.RVLM").string();
  const std::string command = std::string(TAVOLEX_TVX) + " new --device 2020 --plc 2001 --sample '" + sample +
                              "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = resource_test::ReadFile(sample);
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  ASSERT_TRUE(host.LoadProject(reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size())));
  CProject& project = *host.GetProject();

  CCompileExImageMG::GetInstance().SetProjectPath(sample.c_str());
  BYTE* package = nullptr;
  CString error;
  const int size = project.Compile(package, error);
  // Takes the buffer before the size is checked, so that an early return frees it too.
  std::unique_ptr<BYTE[]> owned(package);
  ASSERT_GT(size, 0) << error.GetString();
  for (CControlBase* control : ControlsOf(project))
    EXPECT_EQ(control->GetRuntimeLink(), nullptr) << "the compile's groups are gone; no control may point at one";

  {
    CHMICommManager master(false);
    CHMIControlsDataMG collector(&master);
    collector.CollectProject(&project);
    ASSERT_FALSE(master.GetPlan().empty());
    // The lookup is static and shared by the controls, so it is cleared again before the master
    // and the collector go out of scope.
    CControlBase::SetRuntimeLookup(CHMIControlsCommMG::Lookup);
    int linked = 0;
    for (CControlBase* control : ControlsOf(project)) {
      CHMIControlsCommNode* node = control->GetCommNode();
      std::vector<WORD> words;
      control->GetRuntimeData(0, words);
      // A control without an item has nothing to read and is left out of the count.
      if (node == nullptr) {
        EXPECT_TRUE(words.empty());
        continue;
      }
      ++linked;
      BYTE station = 0, internal = 0;
      DWORD first = 0, last = 0;
      node->GetItem(0, station, internal, first, last);
      ASSERT_LE(first, last);
      EXPECT_TRUE(words.empty()) << "nothing was read yet";
      // A value stored at the item's address shows through the control's own item; the item
      // does not say whether it is a register or a coil, so both groups get it.
      std::vector<WORD> stored(last - first + 1, 0);
      // The range includes both ends, so 100 to 101 gives two words. The ID plus 1 is not 0 even
      // for ID 0, which tells it from a word that was not stored.
      stored[0] = static_cast<WORD>(control->GetID() + 1);
      const DWORD count = static_cast<DWORD>(stored.size());
      for (bool registers : {true, false}) {
        if (internal)
          master.GetMemory()->StoreLocal(registers, first, stored.data(), count);
        else
          master.GetMemory()->Store(station, registers, first, stored.data(), count);
      }
      control->GetRuntimeData(0, words);
      ASSERT_FALSE(words.empty()) << control->GetID();
      EXPECT_EQ(words[0], stored[0]) << control->GetID();
    }
    EXPECT_GT(linked, 10) << "the sample's communicating controls have items";
    CControlBase::SetRuntimeLookup(nullptr);
  }
  // The host owns the project, so it is freed after the master and the collector that used its
  // controls are gone.
  host.FreeProject();
}

class PanelClock : public testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    m_zone = zone != nullptr ? zone : "";
    // Tells an unset variable from an empty one, so that TearDown can restore either.
    m_hadZone = zone != nullptr;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion, so no later test inherits the manual clock.
    platform::UseSystemClock();
    if (m_hadZone)
      ::setenv("TZ", m_zone.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  static std::vector<WORD> Registers(CHMICommManager& master) {
    std::vector<WORD> values;
    for (int i = 0; i < 6; ++i) {
      WORD value = 0;
      // A register that cannot be read is left out, so fewer than six values means the clock is
      // not yet written in full.
      if (master.GetMemory()->ReadValue(0, true, true, CHMICommInsideManager::kFirstRegister + i, value))
        values.push_back(value);
    }
    return values;
  }
  static bool WaitForPasses(const CHMICommInsideManager& clock, unsigned passes) {
    // Waits at most 5000 times 1 ms, about five seconds plus overhead.
    for (int i = 0; i < 5000 && clock.GetPassCount() < passes; ++i) ::usleep(1000);
    return clock.GetPassCount() >= passes;
  }

  std::string m_zone;
  bool m_hadZone = false;
};

TEST_F(PanelClock, WritesTheTimeOnlyWhileRunning) {
  constexpr std::time_t kNewYearsEve = 1735689599;  // 2024-12-31 23:59:59 UTC
  CHMICommManager master(false);
  // Registers the six addresses first, because a store lands in registered ranges.
  master.AddLocalRegisterRead(nullptr, CHMICommInsideManager::kFirstRegister, 6);
  // Starts at 23:59:58. The 1000 ms step makes it 23:59:59 and the later 1 ms keeps that second,
  // so the registers read second 59, minute 59, hour 23, day 31, month 12 and the full year 2024.
  platform::SetManualClock(0, kNewYearsEve - 1);
  {
    CHMICommInsideManager clock(&master);
    ASSERT_TRUE(WaitForPasses(clock, 1));
    const unsigned before = clock.GetPassCount();
    platform::AdvanceManualClock(1000);
    ASSERT_TRUE(WaitForPasses(clock, before + 1));
    EXPECT_TRUE(Registers(master).empty()) << "disabled: nothing written";
    clock.SetRunning(true);
    platform::AdvanceManualClock(1);
    for (int i = 0; i < 5000 && Registers(master).size() < 6; ++i) ::usleep(1000);
    EXPECT_EQ(Registers(master), (std::vector<WORD>{59, 59, 23, 31, 12, 2024}));
    platform::UseSystemClock();  // wakes the worker's sleep so that it can end
  }
}

TEST_F(PanelClock, ATimeThatCannotBeConvertedWritesTheFailureValues) {
  CHMICommManager master(false);
  master.AddLocalRegisterRead(nullptr, CHMICommInsideManager::kFirstRegister, 6);
  // Called directly, without the worker. The year of the largest time_t does not fit the calendar
  // structure, so the conversion fails; second, minute and hour become 0xFFFF and the date fields
  // 0.
  CHMICommInsideManager::WriteClock(master, std::numeric_limits<std::time_t>::max());
  EXPECT_EQ(Registers(master), (std::vector<WORD>{0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0}));
}

}  // namespace
