// The program's built-in components, inserted as the editor inserts them into a new project of
// each PLC of the catalogue, pass the project check and compile: their areas and data types
// are the choices their texts name, their values fit those types. In one process, since the
// table is every component on every PLC.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/ModelCatalogue.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/DynamicLoadFnCtrls.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/ResourceHelpers.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

// Crosses the PLCs of the catalogue with the components of the English landscape library. The
// fixture loads the library once per test; each pair then gets a new project, which is made
// current, given its device and PLCs, attached and given a screen, in that order, before the
// component is inserted. The project check and the compiler then judge the result separately, so
// one failing pair can show both kinds of message.
constexpr int kLandscapePanel = 2020;
constexpr int kPorts = 3;

// Turns the check's entries into one line each, location first. An empty string means no errors,
// so comparing with it prints the complete list on failure.
std::string CheckErrors(CProject& project) {
  CCompileError errors;
  project.CheckAll(&errors);
  std::string lines;
  // GetNext returns the current entry and moves the position on; the position becomes null after
  // the last one.
  for (POSITION position = errors.GetHeadPosition(); position;) {
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    CString location;
    CString message;
    CCompileError::FormatLocation(*entry, location);
    CCompileError::FormatErrorMessage(*entry, message);
    lines += std::string(location.GetString()) + ": " + message.GetString() + "\n";
  }
  return lines;
}

std::vector<int> CataloguePlcs() {
  std::vector<int> plcs;
  CModelCatalogue::CWalk walk(CPLCCollection::GetInstance());
  // The walk overwrites id at each step and returns false at the end. The two nulls stand for
  // outputs not needed here.
  for (int id = 0; walk.GetNext(&id, nullptr, nullptr);) plcs.push_back(id);
  return plcs;
}

class ComponentsOnEveryPlc : public ::testing::Test {
 protected:
  void SetUp() override {
    CLanguage::GetInstance().ChooseLanguage(0);
    CLanguage::GetInstance().ApplyLanguage();
    CParametersBase::GetInstance().Init(1.0);
    BYTE* bytes = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(LoadResourceDataLang(nullptr, CDynamicLoadFnCtrls::kLandscapeResource, "XML", bytes, size, 0));
    // The buffer is freed when SetUp returns, while the library serves the whole test, so the
    // library must keep nothing that points into it.
    const std::unique_ptr<BYTE[]> owner(bytes);
    m_library.LoadDocuments(reinterpret_cast<const char*>(bytes), static_cast<int>(size), nullptr, 0, nullptr);
    ASSERT_FALSE(m_library.GetLandscapeItems().empty());
    CCompileExImageMG::GetInstance().SetProjectPath("/tmp/components-on-every-plc.RVLM");
  }
  // The project path sits in a process-wide object and would otherwise carry over into later
  // tests.
  void TearDown() override { CCompileExImageMG::GetInstance().SetProjectPath(""); }

  CDynamicLoadFnCtrls m_library;
};

}  // namespace

TEST_F(ComponentsOnEveryPlc, EachComponentCompilesAsInserted) {
  const std::vector<int> plcs = CataloguePlcs();
  // An empty catalogue would let the loops pass without testing anything.
  ASSERT_GE(plcs.size(), 2u);
  for (int plc : plcs) {
    for (const auto& item : m_library.GetLandscapeItems()) {
      const std::string where = "PLC " + std::to_string(plc) + ", component " + std::to_string(item->GetId());
      CProject project;
      theApp.SetCurrentProject(&project);
      ASSERT_NE(project.ReplaceDevice(kLandscapePanel), 0);
      // Each port gets a PLC object of its own, all of the same type, before the device is
      // attached.
      for (int port = 0; port < kPorts; ++port) project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(plc));
      project.AttachDevice();
      // A screen is added just when the project has none, so the first screen exists for the
      // insertion.
      if (project.GetScreenCount() == 0) project.AddScreen();
      CScreenBase* screen = project.GetScreensList()->GetFirstScreen();
      ASSERT_EQ(m_library.InsertItem(item->GetId(), screen), 1) << where;
      EXPECT_EQ(CheckErrors(project), "") << where;
      BYTE* image = nullptr;
      CString error;
      const int size = project.Compile(image, error);
      // Compile hands its image back through a raw pointer; this owner frees it whatever the size
      // says.
      const std::unique_ptr<BYTE[]> owned(image);
      EXPECT_GT(size, 0) << where << ": " << error.GetString();
      project.ClearCompileCaches();
      // The application holds a plain pointer to the project, which must be cleared before the
      // project goes out of scope at the end of this round.
      theApp.SetCurrentProject(nullptr);
    }
  }
}
