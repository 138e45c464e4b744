// A text of the string table in the current language, as the tests compare it. Test files take
// it with a using declaration, so the files compiled together in one batch share one definition.
#pragma once

#include <string>

#include "foundation/common/Language.h"

namespace test_text {

inline std::string Text(UINT id) { return CLanguage::GetInstance().LoadText(id); }

}  // namespace test_text
