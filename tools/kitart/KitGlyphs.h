// The small signs drawn on kit pictures, each centred on (cx, cy) and `size` across.
#pragma once

#include "tools/kitart/KitCanvas.h"

enum class KitDirection { Left, Right, Up, Down };

void DrawTriangle(CKitCanvas& canvas, float cx, float cy, float size, KitDirection direction, Gdiplus::ARGB colour);
// Two triangles side by side, pointing the same way.
void DrawDoubleTriangle(CKitCanvas& canvas, float cx, float cy, float size, KitDirection direction,
                        Gdiplus::ARGB colour);
void DrawPauseBars(CKitCanvas& canvas, float cx, float cy, float size, Gdiplus::ARGB colour);
void DrawCross(CKitCanvas& canvas, float cx, float cy, float size, float width, Gdiplus::ARGB colour);
void DrawExclamation(CKitCanvas& canvas, float cx, float cy, float size, Gdiplus::ARGB colour);
void DrawQuestion(CKitCanvas& canvas, float cx, float cy, float size, Gdiplus::ARGB colour);
// A warning triangle with its exclamation mark.
void DrawWarningSign(CKitCanvas& canvas, float cx, float cy, float size);
// A blue disc with a question mark.
void DrawQuestionSign(CKitCanvas& canvas, float cx, float cy, float size);
