/*
 * Lays out a screen's attributes as rows whose child ids follow their position, and reports an
 * edit to the page as the list's kind and the row's id. A row is reused by position when its
 * editor and value type fit, otherwise replaced. The collapsed flag is saved under the list's
 * place in the page.
 */
#include "properties/DspScrAttrList.h"

#include "editor/EditorMessages.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttributeBase.h"
#include "project/ScrAttrList.h"
#include "properties/AttributeDspBase.h"
#include "simulation/QuickSave.h"

CDspScrAttrList::CDspScrAttrList(CScrAttrList* list, CRect& rect, UINT id, CWnd* parent, int collapsed)
    : CDspAttrList(list, rect, id, parent, collapsed, 0) {
  // Virtual calls made from here reach this class's overrides; made from the base constructor they
  // would reach the base's own versions.
  Create(rect, parent, id, collapsed);
}

void CDspScrAttrList::SetList(CScrAttrList* list, CRect& rect) { SetGroup(list, rect); }

// List 513 uses key 1, its id less 512; a stored value other than zero reads as collapsed.
int CDspScrAttrList::ReadCollapsed(int defaultFlag) {
  return QuickSaveGetInt300(static_cast<int>(GetDlgCtrlID()) - static_cast<int>(kFirstListId), defaultFlag) ? 1 : 0;
}

void CDspScrAttrList::StoreCollapsed() {
  QuickSaveSetInt300(static_cast<int>(GetDlgCtrlID()) - static_cast<int>(kFirstListId), m_bCollapsed);
}

int CDspScrAttrList::HasShownAttribute() const {
  // A screen list shows its attributes whatever its kind code.
  return m_pGroup && static_cast<CScrAttrList*>(m_pGroup)->GetShownCount() > 0 ? 1 : 0;
}

void CDspScrAttrList::LayOutRows(const CRect& rect) {
  m_nLayoutWidth = rect.Width();
  if (!PrepareLayout() || m_bCollapsed) return;
  m_nExtraHeight = 0;
  std::size_t slot = 0;
  m_pGroup->ResetIterator();
  for (CAttributeBase* attribute = m_pGroup->GetNextAttribute(); attribute; attribute = m_pGroup->GetNextAttribute()) {
    if (!attribute->IsShown()) continue;
    const CRect place = RowRect(static_cast<int>(slot), 0);
    // The third shown attribute has slot 2 and id 258; hidden ones take no slot.
    const UINT id = kFirstRowId + static_cast<UINT>(slot);
    if (slot == m_rows.size()) m_rows.emplace_back();
    std::unique_ptr<CAttributeDspBase>& row = m_rows[slot++];
    if (row && row->CanShow(attribute) && row->GetAttribute() &&
        row->GetValueType() == attribute->GetType()) {
      PlaceRow(*row, place, TRUE);
      row->SetAttribute(attribute);
      continue;
    }
    // The old row goes first, or two child windows would share the id while the new one is made.
    row.reset();
    row.reset(attribute->CreateEditor(place, id, this));
  }
  m_rows.resize(slot);
}

void CDspScrAttrList::RelayChanged(WPARAM rowId, LPARAM) {
  if (CWnd* page = GetParent()) page->SendMessage(UWM_ATTR_CHANGED, m_pGroup ? m_pGroup->GetKind() : 0, rowId);
}
