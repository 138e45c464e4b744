// The control factory: every control of a project is made by its type number, the number at
// the head of its record and the value of its Custom "Type".
//
// Each control class puts its maker behind its type numbers in the factory's table; a type
// whose class has no maker is unknown, and loading refuses a control of that type.
#pragma once

#include "platform/win/String.h"

class CControlBase;
class CScreenBase;

// Constructs the control; with `make` it has its attributes and any set-up its type needs.
// Without it the groups stay empty for a load or a clone to fill, but any set-up besides
// attributes still runs.
using ControlMaker = CControlBase* (*)(CScreenBase* owner, int make);

constexpr int kFirstControlType = 1;
constexpr int kLastControlType = 38;

// A new control of the type, or null for a type outside 1..38 or without a maker.
CControlBase* CreateControl(int type, CScreenBase* owner, int make, int style);
// The type's display name in the current UI language; 0 and `out` unchanged for an unknown
// type.
int GetControlTypeName(int type, CString& out);
// Puts a maker (or null) behind a type for the rest of the process; returns the one it
// replaces. For types whose classes are made outside the product's table (test fixtures).
ControlMaker SetControlMaker(int type, ControlMaker maker);
