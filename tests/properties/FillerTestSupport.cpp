/*
 * Gives each filler test a fresh drop-down list under a popup parent and reads its rows back as
 * strings. SetUp picks the language before creating the windows. TearDown destroys the child
 * before its parent, and drops the language object before resetting both UI languages.
 */
#include "FillerTestSupport.h"

#include "foundation/common/Language.h"
#include "platform/ui/Window.h"
#include "platform/win/Locale.h"

namespace filler_test {

void FillerTest::SetUp() {
  SelectUI(0);
  ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  ASSERT_TRUE(m_combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 300), &m_parent, 100));
}

void FillerTest::TearDown() {
  m_combo.DestroyWindow();
  m_parent.DestroyWindow();
  m_language.reset();
  SetThreadUILanguage(0);
  platform::SetProcessUILanguage(0);
}

void FillerTest::SelectUI(int chinese) {
  // Drops the old choice first; assignment alone would construct the new object before destroying
  // the old one.
  m_language.reset();
  m_language = std::make_unique<language_test::CChosenLanguage>(chinese);
  CLanguage::GetInstance().ApplyLanguage();
}

Items FillerTest::ComboItems() const {
  Items items;
  const int count = m_combo.GetCount();
  for (int i = 0; i < count; ++i) {
    CString text;
    m_combo.GetLBText(i, text);
    items.emplace_back(text.GetString());
  }
  return items;
}

}  // namespace filler_test
