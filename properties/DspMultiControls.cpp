/*
 * Builds one set of attribute groups out of several controls and shows it in the page's lists. A
 * group is cloned from the first control that has it; each later control's group drops the
 * attributes it cannot match, joins the targets of the rest and marks differing values as mixed.
 * The lists point into these groups, so the groups must outlive the rows bound to them. An edit
 * ends in another layout, which compares the controls anew.
 */
#include "properties/DspMultiControls.h"

#include <cstring>

#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "properties/DspAttrList.h"
#include "properties/DspPageLists.h"

namespace {

using Targets = COMMON_EX::CMNEXList<CAttributeBase>;

dsp_page::ControlGroups GroupsOf(CControlBase* control) {
  return {control->GetCustomAttributes(), control->GetDataAttributes(), control->GetDisplayAttributes(),
          control->GetLayoutAttributes(), control->GetOtherAttributes()};
}

bool SameName(const CAttributeBase& a, const CAttributeBase& b) {
  const char* left = a.GetName();
  const char* right = b.GetName();
  if (!left || !right) return left == right;
  return std::strcmp(left, right) == 0;
}

// The control's shown attribute of the same name, byte for byte, and value type.
CAttributeBase* FindCounterpart(CAttrList& group, const CAttributeBase& merged) {
  for (auto* node = group.GetHeadNode(); node; node = node->pNext) {
    CAttributeBase* attribute = node->pItem;
    if (attribute && attribute->IsShown() && attribute->GetType() == merged.GetType() && SameName(*attribute, merged))
      return attribute;
  }
  return nullptr;
}

// Walks the clone and the original in step, relying on Clone to keep the order of the attributes,
// so that each copy gets the editor, filler and first target of its own original.
void StartFrom(std::unique_ptr<CAttrList>& merged, CAttrList& group) {
  merged.reset(group.Clone(nullptr));
  if (!merged) return;
  auto* source = group.GetHeadNode();
  auto* node = merged->GetHeadNode();
  while (node && source) {
    CAttributeBase* copy = node->pItem;
    CAttributeBase* original = source->pItem;
    // Both cursors move on before the removal below, which may take the node out from under the
    // loop.
    node = node->pNext;
    source = source->pNext;
    if (!copy) continue;
    if (!original || !original->IsShown()) {
      merged->RemoveAttribute(copy);
      continue;
    }
    // Editing the merged attribute fires nothing itself; its targets run their own handlers.
    copy->SetPreChangeHandler(nullptr);
    copy->SetPostChangeHandler(nullptr);
    copy->SetEditorCreator(original->GetEditorCreator());
    copy->SetFiller(original->GetFiller());
    auto* targets = new Targets;
    targets->AddTail(original);
    copy->SetLinkedAttributes(targets);
  }
}

}  // namespace

CDspMultiControls::CDspMultiControls(const Selection* selection, const CRect& rect, UINT id, CWnd* pane)
    : m_pSelection(selection) {
  if (CreatePage(rect, id, pane, false)) Relayout();
}

// m_merged belongs to this class and is destroyed before the base destructor runs, so clearing the
// lists there would come too late.
CDspMultiControls::~CDspMultiControls() {
  // The rows point at the merged attributes: the lists go first.
  m_lists.clear();
}

void CDspMultiControls::SetControls(const Selection* selection) {
  m_pSelection = selection;
  Relayout();
}

void CDspMultiControls::MergeGroup(std::unique_ptr<CAttrList>& merged, CAttrList* group) {
  if (!group) return;
  if (!merged) {
    StartFrom(merged, *group);
    return;
  }
  for (auto* node = merged->GetHeadNode(); node;) {
    CAttributeBase* attribute = node->pItem;
    node = node->pNext;
    if (!attribute) continue;
    CAttributeBase* counterpart = FindCounterpart(*group, *attribute);
    if (!counterpart) {
      merged->RemoveAttribute(attribute);
      continue;
    }
    if (Targets* targets = attribute->GetLinkedAttributes()) targets->AddTail(counterpart);
    // The merged attribute carries the first control's value, so values 10, 10 and 20 leave it
    // unmixed after the second control and mixed after the third.
    if (attribute->Differs(*counterpart)) attribute->SetMixed();
  }
}

void CDspMultiControls::BuildMergedGroups() {
  for (auto& merged : m_merged) merged.reset();
  if (!m_pSelection) return;
  m_bSameType = 1;
  m_nFirstType = 0;
  for (auto* node = m_pSelection->GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    if (!control) continue;
    const dsp_page::ControlGroups groups = GroupsOf(control);
    for (std::size_t i = 0; i < groups.size(); ++i) MergeGroup(m_merged[i], groups[i]);
    // m_nFirstType holds the type of the control before this one, zero at the start. Types 3, 3, 5
    // clear the flag at the third control, and nothing in the loop sets it again.
    if (m_nFirstType && control->GetType() != m_nFirstType) m_bSameType = 0;
    m_nFirstType = control->GetType();
  }
}

bool CDspMultiControls::LayOutLists(CRect& rect) {
  if (!m_pSelection) return false;
  // The rows are rebound to the new merged attributes in this same layout; until then they
  // must not be asked about the old ones.
  std::array<std::unique_ptr<CAttrList>, 5> previous;
  // The old groups stay alive in previous until this function returns, after LayOutControlLists
  // has moved the rows to the new ones.
  previous.swap(m_merged);
  BuildMergedGroups();
  dsp_page::ControlGroups groups{};
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i] = m_merged[i].get();
  dsp_page::LayOutControlLists(m_lists, groups, rect, this, 1, m_bSameType);
  return true;
}

void CDspMultiControls::AfterChange(WPARAM, LPARAM) {
  // The differs marks and targets follow the controls' new values.
  Relayout();
}
