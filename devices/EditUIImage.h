// The flat look of the panel's own number entry screen: the package carries its background
// picture at the panel's size, drawn here from the program's pictures; the editor's setting
// dialog and the package compile both take it from here.
#pragma once

#include "platform/win/WinTypes.h"

class CDeviceBase;

namespace edit_ui {

// The device's system parameter that holds the look, and its two values.
constexpr WORD kStyleParam = 18;
constexpr WORD kRaisedStyle = 0;
constexpr WORD kFlatStyle = 1;
constexpr int kChineseSet = 0;
constexpr int kEnglishSet = 1;

// The flat entry screen at the panel's size as 5-6-5 pixels, turned for a portrait panel, in
// the panel's colour order: 1 and a new[] block the caller owns, or 0 and nothing when there
// is no device or its style is not flat. `languageSet` 0 is the Chinese set, 1 the English one.
int BuildEditUIImage(BYTE** pixels, int* size, CDeviceBase* device, int languageSet);
// Which flat picture a panel of that size and orientation gets.
UINT FlatPicture(int width, int height, bool portrait, int languageSet);

}  // namespace edit_ui
