/*
 * Holds the shared steps of the option fillers: checking the window, finding the controls behind
 * an attribute, making entry texts and selecting the stored value. An attribute may belong to one
 * control or stand for several through its linked attributes, and the helpers handle both.
 * FillTable serves fixed lists, while ChoiceCount and FillChoice work as a pair for lists whose
 * length depends on the controls.
 */
#include "properties/OptionFillerSupport.h"

#include <algorithm>

#include <cstring>

#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"

namespace option_filler {

namespace {

// By the runtime class's name, as the grid's rows tell their windows apart.
bool IsComboBox(CWnd* window) {
  if (!window) return false;
  const CRuntimeClass* runtime = window->GetRuntimeClass();
  return runtime && runtime->m_lpszClassName && std::strcmp(runtime->m_lpszClassName, "CComboBox") == 0;
}

}  // namespace

// The class name is compared exactly, so a class derived from CComboBox with a runtime name of its
// own is turned down.
CComboBox* AsComboBox(CWnd* window) {
  if (!IsComboBox(window) || !window->GetSafeHwnd()) return nullptr;
  return static_cast<CComboBox*>(window);
}

CControlBase* ControlOf(CAttributeBase* attribute) {
  if (!attribute) return nullptr;
  if (attribute->GetOwnerControl()) return attribute->GetOwnerControl();
  const auto* linked = attribute->GetLinkedAttributes();
  const auto* first = linked ? linked->GetHead() : nullptr;
  return first && first->pItem ? first->pItem->GetOwnerControl() : nullptr;
}

// Unlike ControlOf, this looks at the targets before the owner and gives null for mixed values, so
// a dialog does not start from one control's value as if all shared it.
CControlBase* DialogSourceControl(CAttributeBase* attribute) {
  if (!attribute) return nullptr;
  const auto* targets = attribute->GetLinkedAttributes();
  if (!targets || targets->GetCount() == 0) return attribute->GetOwnerControl();
  const auto* first = targets->GetHead();
  return !attribute->IsMixed() && first->pItem ? first->pItem->GetOwnerControl() : nullptr;
}

// `write` can be handed a null control when an attribute has no owner, so it must cope with that.
// Targets without an item are skipped.
void ForEachEditedControl(CAttributeBase* attribute, void (*write)(CControlBase* control, const void* value),
                          const void* value) {
  if (!attribute) return;
  const auto* targets = attribute->GetLinkedAttributes();
  if (!targets || targets->GetCount() == 0) {
    write(attribute->GetOwnerControl(), value);
    return;
  }
  for (const auto* node = targets->GetHead(); node; node = node->pNext) {
    if (node->pItem) write(node->pItem->GetOwnerControl(), value);
  }
}

void EntryText(const tagOptionEntry& entry, CString& out) {
  if (entry.kind == EntryKind::kLiteral) {
    out = entry.literal ? entry.literal : "";
    return;
  }
  if (entry.kind == EntryKind::kNumber) {
    out.Format("%d", entry.number);
    return;
  }
  CString text;
  CLanguage::GetInstance().LoadString(text, entry.id);
  if (entry.kind == EntryKind::kText) {
    out = text;
    return;
  }
  if (entry.kind == EntryKind::kIndexAndText) out.Format("%d %s", entry.number, text.GetString());
  else out.Format(text.GetString(), entry.number);
}

void FillCounting(CComboBox& combo, int count) {
  combo.ResetContent();
  CString text;
  for (int i = 0; i < count; ++i) {
    text.Format("%d", i);
    combo.AddString(text.GetString());
  }
}

// With three entries `last` is 2: a stored 5 leaves the selection alone under kWithin, selects
// entry 0 under kWithinElseFirst, and reaches SetCurSel as 5 under kAny.
void Select(CComboBox& combo, int value, int last, Selection selection) {
  const bool within = value >= 0 && value <= last;
  if (selection == Selection::kAny || within) {
    combo.SetCurSel(value);
    return;
  }
  if (selection == Selection::kWithinElseFirst) combo.SetCurSel(0);
}

int FillTable(CAttributeBase* attribute, CWnd* window, int refill, const tagOptionTable& table) {
  CComboBox* combo = AsComboBox(window);
  if (!combo || (!attribute && !table.attributeOptional)) return 0;
  const int value = attribute ? attribute->ToInt() : 0;
  // Without a rebuild the existing entries stay and only the selection follows the value.
  // ResetContent also clears the selection, so selecting has to come after the rebuild.
  if (refill || table.rebuildAlways) {
    combo->ResetContent();
    CString text;
    for (int i = 0; i < table.count; ++i) {
      EntryText(table.entries[i], text);
      combo->AddString(text.GetString());
    }
  }
  Select(*combo, value, table.count - 1, table.selection);
  return 0;
}

// Counts of 4, 2 and 3 give 2, so each offered choice exists on all targets. `countOf` gets null
// for a target without an item or control.
int ChoiceCount(CAttributeBase* attribute, int (*countOf)(CControlBase* control)) {
  if (!attribute) return 0;
  int count = 0;
  if (CControlBase* owner = attribute->GetOwnerControl()) {
    count = countOf(owner);
    if (count < 0) return 0;
  } else {
    const auto* targets = attribute->GetLinkedAttributes();
    bool first = true;
    for (const auto* node = targets ? targets->GetHead() : nullptr; node; node = node->pNext) {
      const int own = countOf(node->pItem ? node->pItem->GetOwnerControl() : nullptr);
      if (own < 0) return 0;
      count = first ? own : std::min(count, own);
      first = false;
    }
    // No targets at all counts as not applicable, unlike a count of zero, which still offers one
    // entry.
    if (first) return 0;
  }
  return count > 0 ? count : 1;
}

// A positive count must come with an attribute; ChoiceCount keeps this by answering 0 for a null
// one.
int FillChoice(CAttributeBase* attribute, CWnd* window, int count, void (*reset)(CAttributeBase* attribute)) {
  CComboBox* combo = AsComboBox(window);
  if (!combo || count <= 0) return 0;
  FillCounting(*combo, count);
  const int value = attribute->ToInt();
  if (value >= 0 && value < count) {
    combo->SetCurSel(value);
    return 0;
  }
  // With a count of 3, a stored 3 is already outside: `reset` runs first, then "0" is shown.
  reset(attribute);
  combo->SetCurSel(0);
  return 0;
}

}  // namespace option_filler
