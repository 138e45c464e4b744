// The size a new control of a type takes by itself: the size of its picture when it has
// one, else the size its type is made in. The control base keeps it as the minimum size
// whose proportions a corner drag follows.
#pragma once

class CControlBase;

// 1 with the size, 0 (width and height untouched) when the control has none.
int GetControlNaturalSize(CControlBase* control, int& width, int& height);
