// The two helpers of every dialog laid out in code: a length in the editor's own units scaled
// for the screen, and a text of the current language by its id. Files take them with a using
// declaration, so the files compiled together in one batch share them instead of redefining them.
#pragma once

#include "foundation/common/Language.h"
#include "foundation/common/UiScale.h"

namespace dialog_text {

inline int Scale(int n) { return ScaledUi(n); }
inline LPCSTR Text(UINT id) { return CLanguage::GetInstance().LoadText(id); }

}  // namespace dialog_text
