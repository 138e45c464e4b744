// Sizes of the 96-DPI layouts of the code-built windows at the user interface's scale.
#pragma once

#include "foundation/common/ParametersBase.h"

inline int ScaledUi(int n) { return CParametersBase::GetInstance().Scale(n); }
