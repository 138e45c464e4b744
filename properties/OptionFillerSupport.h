// What every option filler of the property grid does with its combo box: it touches only a
// real combo box, fills it in table order and selects the stored value by one of a few rules.
#pragma once

#include "platform/win/WinTypes.h"

class CAttributeBase;
class CControlBase;
class CComboBox;
class CString;
class CWnd;

namespace option_filler {

// How an entry text is made.
enum class EntryKind { kText, kLiteral, kNumber, kIndexAndText, kTextFormatsNumber };

// kText: the string-table text `id`; kLiteral: `literal`; kNumber: "%d" of `number`;
// kIndexAndText: "%d %s" of
// `number` and text `id`; kTextFormatsNumber: text `id` used as the format of `number`.
struct tagOptionEntry {
  EntryKind kind;
  UINT id;
  LPCSTR literal;
  int number;
};

// How the stored value chooses an entry (last = the last entry's position):
// kWithin selects v when 0 <= v <= last and otherwise leaves the selection as it is;
// kWithinElseFirst selects entry 0 for a value outside; kAny passes v on whatever it is.
enum class Selection { kWithin, kWithinElseFirst, kAny };

struct tagOptionTable {
  const tagOptionEntry* entries;
  int count;
  Selection selection;
  // The filler works without an attribute (value 0).
  bool attributeOptional;
  // The entries are put in again on every fill, not only when asked to refill.
  bool rebuildAlways;
};

// The window as a combo box with a window handle; null for anything else.
CComboBox* AsComboBox(CWnd* window);
// The attribute's own control or, for the merged attribute of several selected controls,
// the control of its first target; null when there is none.
CControlBase* ControlOf(CAttributeBase* attribute);
// The control a dialog filler starts from: with targets the first target's control, or
// none when the selection holds different values; without, the attribute's own control.
CControlBase* DialogSourceControl(CAttributeBase* attribute);
// Every control a dialog filler writes: each target's control, or the attribute's own.
void ForEachEditedControl(CAttributeBase* attribute, void (*write)(CControlBase* control, const void* value),
                          const void* value);
void EntryText(const tagOptionEntry& entry, CString& out);
void Select(CComboBox& combo, int value, int last, Selection selection);
// The entries "0" to count - 1, in place of what the combo box held.
void FillCounting(CComboBox& combo, int count);
// The entries a display choice offers: the owner control's count or, for a merged
// attribute, the smallest over its targets' controls; at least 1. 0 when a control is not
// of the kind (`countOf` answers -1 for it).
int ChoiceCount(CAttributeBase* attribute, int (*countOf)(CControlBase* control));
// "0" to count - 1 with the stored value selected; a value past them selects the first and
// `reset` is told, to take the choice back on the controls it keeps it for. Always 0.
int FillChoice(CAttributeBase* attribute, CWnd* window, int count, void (*reset)(CAttributeBase* attribute));
// The whole protocol for a table of fixed entries; always 0.
int FillTable(CAttributeBase* attribute, CWnd* window, int refill, const tagOptionTable& table);

}  // namespace option_filler
