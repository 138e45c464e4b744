// A real combo box in a plain parent window, the UI language of the process, and a control
// of any type number, for the option filler tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/ChosenLanguage.h"
#include "platform/ui/ComboBox.h"
#include "project/ControlBase.h"
#include "tests/support/LanguageText.h"

namespace filler_test {

using Items = std::vector<std::string>;

class FillerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void SelectUI(int chinese);
  Items ComboItems() const;
  int Selection() const { return m_combo.GetCurSel(); }

  CWnd m_parent;
  CComboBox m_combo;
  std::unique_ptr<language_test::CChosenLanguage> m_language;
};

// A control with all its groups and the type number given.
class CFixtureControl : public CControlBase {
 public:
  explicit CFixtureControl(int type, CScreenBase* owner = nullptr) : CControlBase(owner, 1) { SetType(type); }
};

using test_text::Text;

}  // namespace filler_test
