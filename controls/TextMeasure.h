// The size in pixels a text takes in a font, measured on a small screen surface. An empty
// or null text leaves width and height as they were.
#pragma once

#include "platform/win/WinTypes.h"

void MeasureTextSize(LPCSTR face, float points, LPCSTR text, int* width, int* height);
void MeasureTextSizeW(LPCSTR face, float points, LPCWSTR text, int* width, int* height);
// The same in the font of a control's font attributes: the "Font Name" and "Font Size" indexes.
void MeasureTextSizeByIndex(int fontIndex, int sizeIndex, LPCSTR text, int* width, int* height);
void MeasureTextSizeWByIndex(int fontIndex, int sizeIndex, LPCWSTR text, int* width, int* height);
