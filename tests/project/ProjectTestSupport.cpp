/*
 * Supplies the language setup, the recording handler and the fixture controls that the project
 * tests share. A global test environment creates a temporary profile folder before the first test,
 * and SelectLanguage writes the choice there and has the language object read it again.
 */
#include "project/ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "foundation/common/Language.h"
#include "platform/ResourceTestSupport.h"
#include "project/ControlFactory.h"

namespace project_test {

namespace {

// The profile that holds the language choice lives in one folder for the whole program: the
// editor defaults open it once per process.
class CProfileFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    m_folder = new resource_test::CTemporaryFolder;
    ::setenv("TAVOLEX_HOME", m_folder->Path().c_str(), 1);
    SelectLanguage(0);
  }
  void TearDown() override {
    ::unsetenv("TAVOLEX_HOME");
    // Deleted only after the variable that names the folder is unset.
    delete m_folder;
    m_folder = nullptr;
  }
  static resource_test::CTemporaryFolder* m_folder;
};

resource_test::CTemporaryFolder* CProfileFolder::m_folder = nullptr;

// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// environment.
[[maybe_unused]] ::testing::Environment* const g_profile = ::testing::AddGlobalTestEnvironment(new CProfileFolder);

CControlBase* MakeFixture(CScreenBase* owner, int make) { return new CFixtureControl(owner, make); }

}  // namespace

// Needs the folder made by the environment's SetUp, so it can't be called from static
// initialisers.
void SelectLanguage(int chinese) {
  std::ofstream profile(*CProfileFolder::m_folder / "Tavolex.INI", std::ios::binary | std::ios::trunc);
  profile << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=" << chinese << "\r\n";
  // Closed first so that the text is in the file before it is read back.
  profile.close();
  CLanguage::GetInstance().SelectLanguage();
  CLanguage::GetInstance().ApplyLanguage();
}

CString ChineseText(UINT id) {
  CString text;
  CLanguage::GetInstance().LoadChineseText(text, id);
  return text;
}

CString EnglishText(UINT id) {
  CString text;
  CLanguage::GetInstance().LoadEnglishText(text, id);
  return text;
}

int CRecordingHandler::Execute(CAttributeBase* attribute, const VARIANT& value) {
  if (!IsEnabled()) return 0;
  ++m_nCalls;
  m_pLastAttribute = attribute;
  m_lLastValue = value.lVal;
  return m_nAnswer;
}

// SetControlMaker hands back the maker it replaces, which the destructor restores. Objects for the
// same type must therefore end in reverse order of creation.
CFixtureType::CFixtureType(int type) : m_nType(type), m_previous(SetControlMaker(type, MakeFixture)) {}

CFixtureType::~CFixtureType() { SetControlMaker(m_nType, m_previous); }

CFixtureControl* CFixtureType::Make(CScreenBase* owner) const {
  // The cast holds only while MakeFixture is the maker registered for this type.
  auto* control = static_cast<CFixtureControl*>(CreateControl(m_nType, owner, 1, 0));
  if (control) control->SetType(m_nType);
  return control;
}

}  // namespace project_test
