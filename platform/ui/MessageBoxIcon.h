// The four pictures a message box shows beside its text (error, question, warning,
// information), drawn as shapes so that they look the same at every size and in every language.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// The side of the square the picture takes, in pixels.
constexpr int kMessageBoxIconSide = 32;

// Whether `type` (the MB_ICON… bits of a message box's type) names one of the four.
bool HasMessageBoxIcon(UINT type);
// Draws the picture of `type` in the square at (left, top).
void DrawMessageBoxIcon(HDC dc, int left, int top, UINT type);

}  // namespace platform::ui
