// Starts the process's language object in a chosen UI language, as the editor's start-up
// does: from the stored choice in a profile of a temporary home folder. Further profile
// entries of a test go into the same file.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/common/Language.h"
#include "platform/ResourceTestSupport.h"

namespace language_test {

class CChosenLanguage {
 public:
  // 1 Chinese, 0 English; `moreProfile` is appended to the profile as it stands.
  explicit CChosenLanguage(int chinese, const std::string& moreProfile = "") {
    ::setenv("TAVOLEX_HOME", m_home.Path().c_str(), 1);
    std::ofstream profile(m_home / "Tavolex.INI", std::ios::binary | std::ios::trunc);
    profile << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=" << chinese << "\r\n" << moreProfile;
    profile.close();
    CLanguage::GetInstance().SelectLanguage();
  }
  ~CChosenLanguage() { ::unsetenv("TAVOLEX_HOME"); }
  CChosenLanguage(const CChosenLanguage&) = delete;
  CChosenLanguage& operator=(const CChosenLanguage&) = delete;

 private:
  resource_test::CTemporaryFolder m_home;
};

}  // namespace language_test
