/*
 * Lays out the shown attributes of one group as a column of editor rows under a caption band,
 * reusing row windows from one selection to the next. A layout walks the group with its iterator,
 * matches attributes to row slots in order, rebinds or swaps the row in each slot and parks the
 * surplus in a pool of hidden rows. Rows are placed for the width of the given rectangle, the
 * height then follows from the row count, and the window moves last. Edits travel the other way,
 * as messages from the rows through the list to its parent page.
 */
#include "properties/DspAttrList.h"

#include <cstdlib>
#include <cstring>

#include "editor/EditorMessages.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/PictureManagement.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "properties/AttributeDspBase.h"
#include "simulation/QuickSave.h"
#include "platform/gdi/FontResolver.h"

namespace {

constexpr UINT kFaceText = 8200;
constexpr UINT kSizeText = 8201;

// The field a person is editing, laid out again: an attribute of the same name in the place
// of the row that holds the keyboard focus. Another selection takes the focus away first.
bool FieldInEdit(CAttributeDspBase& row, CAttributeBase* attribute) {
  // The attribute object may be a different one after a new layout, so the match is by name. A
  // missing name on either side counts as no match.
  CAttributeBase* bound = row.GetAttribute();
  if (!bound || !attribute || !bound->GetName() || !attribute->GetName()) return false;
  if (std::strcmp(bound->GetName(), attribute->GetName()) != 0) return false;
  // The focus may sit in the row itself or in a window inside it, so both are tested.
  const HWND focus = ::GetFocus();
  return focus && (focus == row.GetSafeHwnd() || ::IsChild(row.GetSafeHwnd(), focus));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDspAttrList, COM_GUI_EX::CGUIEXWnd)
  ON_MESSAGE(UWM_ATTR_CHANGED, OnAttrChanged)
  ON_MESSAGE(UWM_ATTR_BEGIN_EDIT, OnBeginEdit)
  ON_MESSAGE(UWM_OPEN_ATTR_EDITOR, OnOpenAttrEditor)
  ON_COMMAND(CDspAttrList::kCollapseButtonId, OnCollapse)
END_MESSAGE_MAP()

CDspAttrList::CDspAttrList(CAttrList* group, CRect& rect, UINT id, CWnd* parent, int collapsed, int create)
    : m_pGroup(group) {
  const CParametersBase& metrics = CParametersBase::GetInstance();
  m_crCaption = GetStyleColor(kCaptionColourIndex);
  m_dCaptionTextDx = metrics.ScaleF(-1);
  m_dCaptionTextDy = metrics.ScaleF(4);
  m_nCaptionHeight = ScaledUi(22);
  m_nIndent = ScaledUi(9);
  m_nRowHeight = ScaledUi(22);
  m_nButtonWidth = ScaledUi(14);
  m_nButtonHeight = ScaledUi(14);
  CLanguage& language = CLanguage::GetInstance();
  m_strCaptionFace = platform::InterfaceFace(language.LoadText(kFaceText)).c_str();
  m_dCaptionSize = std::atof(language.LoadText(kSizeText));
  // A derived list passes 0 and calls Create itself: virtual calls made from this constructor,
  // such as ReadCollapsed and LayOutRows, still reach this class's versions.
  if (create) Create(rect, parent, id, collapsed);
}

CDspAttrList::~CDspAttrList() {
  // Rows and button go before the list's own window, while their parent still exists.
  m_rows.clear();
  m_spareRows.clear();
  if (m_pCollapseButton) m_pCollapseButton->DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

void CDspAttrList::Create(CRect& rect, CWnd* parent, UINT id, int collapsed) {
  if (!COM_GUI_EX::CGUIEXWnd::Create(&rect, parent, id, nullptr)) return;
  // The flag is read before the layout, which makes no rows while collapsed and picks the button's
  // picture from it.
  m_bCollapsed = ReadCollapsed(collapsed);
  LayOutRows(rect);
  UpdateHeight(rect);
  MoveTo(rect);
}

CAttributeDspBase* CDspAttrList::GetRow(int index) const {
  return index >= 0 && index < GetRowCount() ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

int CDspAttrList::ReadCollapsed(int defaultFlag) {
  // The key is the window's control id less kFirstRowId, so a list with id 258 uses 2.
  // StoreCollapsed must build the same key, and both need the window to exist. Any nonzero stored
  // value becomes 1.
  return QuickSaveGetInt200(static_cast<int>(GetDlgCtrlID()) - static_cast<int>(kFirstRowId), defaultFlag) ? 1 : 0;
}

void CDspAttrList::StoreCollapsed() {
  QuickSaveSetInt200(static_cast<int>(GetDlgCtrlID()) - static_cast<int>(kFirstRowId), m_bCollapsed);
}

int CDspAttrList::GetExtraHeight(const CRect&, int) { return 0; }

int CDspAttrList::HasShownAttribute() const { return m_pGroup && m_pGroup->GetShownCount() > 0 ? 1 : 0; }

bool CDspAttrList::PrepareLayout() {
  if (!GetSafeHwnd() || !HasShownAttribute()) return false;
  // The button is made once; later calls only report that there is something to lay out.
  if (m_pCollapseButton) return true;
  // Centres the button in the caption: unscaled, (22 - 14) / 2 gives a margin of 4, used at the
  // left as well.
  const int margin = (m_nCaptionHeight - m_nButtonHeight) / 2;
  const CRect place(margin, margin, margin + m_nButtonWidth, margin + m_nButtonHeight);
  m_pCollapseButton = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  const BOOL made = m_bCollapsed ? pictures->InitPlusButton(m_pCollapseButton.get(), "", &place, this, kCollapseButtonId, true)
                                 : pictures->InitMinusButton(m_pCollapseButton.get(), "", &place, this, kCollapseButtonId, true);
  // A button that could not be made is dropped, so the next layout tries again; the rows are laid
  // out either way.
  if (!made) m_pCollapseButton.reset();
  return true;
}

int CDspAttrList::LayoutWidth() const {
  if (m_nLayoutWidth > 0) return m_nLayoutWidth;
  CRect client;
  GetClientRect(&client);
  return client.Width();
}

CRect CDspAttrList::RowRect(int index, int extra) const {
  // Rows stack without gaps. Unscaled and with no extra room, row 2 starts at 0 + 22 + 2 * 22 = 66
  // and ends at 88.
  const int top = extra + m_nCaptionHeight + index * m_nRowHeight;
  return CRect(m_nIndent + 1, top, LayoutWidth() - 1, top + m_nRowHeight);
}

void CDspAttrList::PlaceRow(CWnd& row, const CRect& place, BOOL repaint) {
  CRect now;
  row.GetWindowRect(&now);
  // GetWindowRect gives screen coordinates, while `place` is in the parent's, so they are
  // converted before the comparison that leaves an unmoved row alone.
  if (CWnd* list = row.GetParent()) list->ScreenToClient(&now);
  if (now == place) return;
  row.MoveWindow(&place, repaint || now.Width() != place.Width());
}

std::unique_ptr<CAttributeDspBase> CDspAttrList::TakeSpare(CAttributeBase* attribute) {
  for (auto spare = m_spareRows.begin(); spare != m_spareRows.end(); ++spare) {
    if (!(*spare)->CanShow(attribute)) continue;
    std::unique_ptr<CAttributeDspBase> row = std::move(*spare);
    // Erasing invalidates the iterator, so the search has to end here. The row was moved out
    // first, otherwise erasing the slot would destroy it.
    m_spareRows.erase(spare);
    return row;
  }
  return nullptr;
}

void CDspAttrList::Park(std::unique_ptr<CAttributeDspBase> row) {
  if (!row) return;
  row->ShowWindow(SW_HIDE);
  // A parked row keeps no attribute: the merged ones of a multiple selection do not outlive
  // the next layout.
  row->SetAttribute(nullptr);
  m_spareRows.push_back(std::move(row));
}

std::unique_ptr<CAttributeDspBase> CDspAttrList::RowFor(CAttributeBase* attribute, const CRect& place) {
  std::unique_ptr<CAttributeDspBase> row = TakeSpare(attribute);
  if (row) {
    // A spare row is placed and bound while still hidden and shown last, so it never appears at
    // its old place.
    PlaceRow(*row, place, FALSE);
    row->SetAttribute(attribute);
    row->ShowWindow(SW_SHOW);
    return row;
  }
  // Ids are never reused: a parked row keeps its own.
  row.reset(attribute->CreateEditor(place, m_nNextChildId, this));
  // The id advances even when no row was made; the caller then keeps an empty slot.
  ++m_nNextChildId;
  return row;
}

void CDspAttrList::LayOutRows(const CRect& rect) {
  // Set first, because RowRect and the style row of the derived list measure from it while the
  // window still has its old width.
  m_nLayoutWidth = rect.Width();
  // A collapsed list makes no rows; UpdateHeight cuts the window down to the caption, which clips
  // off rows made earlier.
  if (!PrepareLayout() || m_bCollapsed) return;
  m_nExtraHeight = GetExtraHeight(rect, m_nCaptionHeight);
  std::size_t slot = 0;
  m_pGroup->ResetIterator();
  for (CAttributeBase* attribute = m_pGroup->GetNextAttribute(); attribute; attribute = m_pGroup->GetNextAttribute()) {
    // Hidden attributes use no slot, so the rows stay contiguous: if the second of three is
    // hidden, the third takes slot 1.
    if (!attribute->IsShown()) continue;
    const CRect place = RowRect(static_cast<int>(slot), m_nExtraHeight);
    // The new slot is empty and is filled below. The reference taken next stays valid because
    // m_rows does not grow again within this pass.
    if (slot == m_rows.size()) m_rows.emplace_back();
    std::unique_ptr<CAttributeDspBase>& row = m_rows[slot++];
    if (row && row->CanShow(attribute)) {
      PlaceRow(*row, place, FALSE);
      // A list laid out again after a post-change handler keeps the rows of the attributes
      // they show: an edit in progress stays one undo step.
      if (row->GetAttribute() == attribute) row->CreateEditor(0);
      else if (FieldInEdit(*row, attribute)) row->RebindSameField(attribute);
      else row->SetAttribute(attribute);
      continue;
    }
    std::unique_ptr<CAttributeDspBase> replacement = RowFor(attribute, place);
    // The old row is moved out before the slot is overwritten; assigning over it would destroy the
    // row instead of keeping it for reuse. Park ignores the null of an empty slot.
    Park(std::move(row));
    row = std::move(replacement);
  }
  // Slots past the last shown attribute are emptied from the back: going from five attributes to
  // three parks the rows in slots 4 and 3.
  while (m_rows.size() > slot) {
    Park(std::move(m_rows.back()));
    m_rows.pop_back();
  }
}

void CDspAttrList::UpdateHeight(CRect& rect) {
  if (!HasShownAttribute()) {
    // Takes no room.
    ShowWindow(SW_HIDE);
    return;
  }
  // Unscaled, with three rows and no extra room, an open list is 22 + 3 * 22 + 1 = 89 high and a
  // collapsed one 22. Empty slots count too, since RowRect leaves room for them.
  if (m_bCollapsed)
    rect.bottom = rect.top + m_nCaptionHeight;
  else
    rect.bottom = rect.top + m_nExtraHeight + m_nCaptionHeight + GetRowCount() * m_nRowHeight + 1;
  ShowWindow(SW_SHOW);
}

void CDspAttrList::MoveTo(const CRect& rect) {
  CWnd* parent = GetParent();
  CRect now;
  GetWindowRect(&now);
  if (parent) parent->ScreenToClient(&now);
  if (now == rect) return;
  // The move itself repaints nothing, so the parent is asked below to redraw both the area given
  // up and the area taken.
  MoveWindow(&rect, FALSE);
  if (!parent) return;
  parent->InvalidateRect(&now, FALSE);
  parent->InvalidateRect(&rect, FALSE);
}

void CDspAttrList::SetGroup(CAttrList* group, CRect& rect) {
  m_pGroup = group;
  if (!group) {
    // The rows of a group that is gone keep nothing of it.
    for (const auto& row : m_rows)
      if (row) row->SetAttribute(nullptr);
  }
  // With no group, or none of its attributes shown, the layout changes no row and UpdateHeight
  // hides the window, so the move is skipped.
  LayOutRows(rect);
  UpdateHeight(rect);
  if (HasShownAttribute()) MoveTo(rect);
}

void CDspAttrList::DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) {
  if (!surface || !client || !HasShownAttribute()) return;
  const CRect caption(client->left, client->top, client->right, client->top + m_nCaptionHeight);
  surface->FillSolidRect(&caption, m_crCaption);
  if (m_bCollapsed)
    surface->DrawLine(caption.left, caption.bottom - 1, caption.right, caption.bottom - 1, m_crCollapsedLine, 1, PS_SOLID);
  const CRect margin(client->left, client->top, client->left + m_nIndent, client->bottom);
  surface->FillSolidRect(&margin, m_crCaption);
  LPCSTR text = m_pGroup->GetCaption();
  if (!text) return;
  surface->SetFontF(m_strCaptionFace, static_cast<float>(m_dCaptionSize), 0);
  // The text starts about one caption height in, which clears the button: unscaled, at 22 - 1 =
  // 21, while the button ends at 4 + 14 = 18.
  surface->DrawTextAt(text, static_cast<float>(m_nCaptionHeight + m_dCaptionTextDx), static_cast<float>(m_dCaptionTextDy));
}

void CDspAttrList::RelayChanged(WPARAM, LPARAM postHandler) {
  // The group's kind replaces the row id, and the handler flag passes through unchanged.
  // SendMessage returns only after the page has dealt with the change.
  if (CWnd* page = GetParent()) page->SendMessage(UWM_ATTR_CHANGED, m_pGroup ? m_pGroup->GetKind() : 0, postHandler);
}

LRESULT CDspAttrList::OnAttrChanged(WPARAM wParam, LPARAM lParam) {
  RelayChanged(wParam, lParam);
  return 0;
}

LRESULT CDspAttrList::OnBeginEdit(WPARAM, LPARAM) {
  if (CWnd* page = GetParent()) page->SendMessage(UWM_ATTR_BEGIN_EDIT, 0, 0);
  return 0;
}

LRESULT CDspAttrList::OnOpenAttrEditor(WPARAM wParam, LPARAM lParam) {
  for (const auto& row : m_rows) {
    // Posted rather than sent, so the rows act after this loop has ended and cannot alter m_rows
    // under it.
    if (row && row->IsWindowVisible()) row->PostMessage(UWM_OPEN_ATTR_EDITOR, wParam, lParam);
  }
  return 0;
}

void CDspAttrList::OnCollapse() {
  m_bCollapsed = m_bCollapsed ? 0 : 1;
  if (m_pCollapseButton) {
    // The button stays where it is and only gets the other picture, so its present place is read
    // back in the list's coordinates.
    CRect place;
    m_pCollapseButton->GetWindowRect(&place);
    ScreenToClient(&place);
    CPictureManagement* pictures = CPictureManagement::GetInstance();
    if (m_bCollapsed)
      pictures->InitPlusButton(m_pCollapseButton.get(), "", &place, this, kCollapseButtonId, false);
    else
      pictures->InitMinusButton(m_pCollapseButton.get(), "", &place, this, kCollapseButtonId, false);
    StoreCollapsed();
    CDesignManagement::GetInstance()->SetHandCursor(m_pCollapseButton.get());
  }
  // The list does not resize itself here. The page is asked to refresh once the flag has its new
  // value.
  if (CWnd* page = GetParent()) page->SendMessage(UWM_ATTR_REFRESH, 0, 0);
}
