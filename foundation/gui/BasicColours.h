// White and black, which many controls, dialogs and pictures paint with. Files take them with a
// using declaration, so the files compiled together in one batch share one definition.
#pragma once

#include "platform/win/WinTypes.h"

namespace basic_colours {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace basic_colours
