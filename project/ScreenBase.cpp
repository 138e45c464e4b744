/*
 * Keeps a page's settings, controls, groups and selection in step and answers questions about
 * them. Settings live in attribute lists, and the accessors forward to the list concerned, falling
 * back to a default when it was not made. A control on the page stands in an owning list and a
 * drawing-order list, and in a third while selected; adding, removing and reordering must respect
 * all of them. SetDevice passes a new panel model on to the lists and then to the controls, while
 * the port queries check their port and hand the question to that device.
 */
#include "project/ScreenBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "controls/ControlTextList.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/Geometry.h"
#include "project/ControlBase.h"
#include "project/Group.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrPermissionAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScrSystemAttributes.h"
#include "simulation/QuickSave.h"

namespace {

using basic_colours::kWhite;
// The highest valid port, not a count: the range tests below accept 0 to 4.
constexpr int kMaxPort = 4;
constexpr int kDeviceNameSize = 260;

// Adds one half and truncates, kept inside the int range (a zoom rate from a file may be
// anything).
int RoundHalfUp(double value) {
  const double shifted = value + 0.5;
  // Converting a double outside the int range is undefined, so the limits are tested before the
  // cast. The comparison is negated because NaN fails every comparison: it enters this branch, is
  // not above 0 either, and gives 0. A huge value gives 2147483647.
  if (!(shifted < 2147483647.0)) return shifted > 0 ? 2147483647 : 0;  // also NaN
  return shifted > -2147483648.0 ? static_cast<int>(shifted) : -2147483647 - 1;
}

template <typename Attributes>
CScrAttrList* AsList(const std::unique_ptr<Attributes>& list) {
  return list.get();
}

}  // namespace

CScreenBase::CScreenBase(int init) {
  // Without init the list pointers stay null, which is why the methods below test them before use.
  if (!init) return;
  CreateAttributeLists();
  ApplyNewPageValues();
}

// The selection and drawing-order lists only refer to controls, so they are emptied first. The
// groups go next, and the owning list is deleted last, so no list is left pointing at a deleted
// control.
CScreenBase::~CScreenBase() {
  m_selection.RemoveAll();
  m_zOrder.RemoveAll();
  for (auto* node = m_groups.GetHead(); node; node = node->pNext) node->pItem->Clear();
  m_groups.DeleteAll();
  m_controls.DeleteAll();
}

void CScreenBase::CreateAttributeLists() {
  m_pHide = std::make_unique<CScrHideAttributes>(this, 1);
  m_pSystem = std::make_unique<CScrSystemAttributes>(this, 1);
  m_pStyle = std::make_unique<CScrStyleAttributes>(this, 1);
  m_pCustom = std::make_unique<CScrCustomAttributes>(this, 1);
  m_pPermission = std::make_unique<CScrPermissionAttributes>(this, 1);
}

// Needs the lists from CreateAttributeLists, as nothing is tested for null here. The ID is set
// before the name because ApplyDefaultName formats it into the text: ID 0 gives "NewScreen_0". The
// control counter starts at 1, so the first control gets ID 1.
void CScreenBase::ApplyNewPageValues() {
  m_pCustom->SetID(0);
  ApplyDefaultName();
  m_pHide->SetMaxCtlID(1);
  m_pHide->SetZoomRate(QuickSaveGetZoomRate(1.0));
  m_pHide->SetScreenX(0);
  m_pHide->SetScreenY(0);
  m_pStyle->SetBackColor(kWhite);
}

void CScreenBase::ApplyDefaultName() {
  if (!m_pCustom) return;
  CString name;
  name.Format(CLanguage::GetInstance().LoadText(kNewScreenNameId), m_pCustom->GetID());
  m_pCustom->SetPageName(name.GetString());
}

// A null device is stored and nothing else changes, so the page keeps its last size and names.
// Otherwise the lists are updated before the controls are told, because the controls adapt to the
// values the page has by then.
void CScreenBase::SetDevice(CDeviceBase* device) {
  m_pDevice = device;
  if (!device) return;
  if (m_pStyle) {
    m_pStyle->SetWidth(static_cast<int>(device->GetWidth()));
    m_pStyle->SetHeight(static_cast<int>(device->GetHeight()));
  }
  if (m_pCustom) {
    // Both buffers start zeroed, so a name the device does not write reads as an empty text.
    char name[kDeviceNameSize] = {};
    device->GetName(name, kDeviceNameSize);
    m_pCustom->SetDeviceType(name);
    char plcName[kDeviceNameSize] = {};
    device->GetPLCName(0, plcName, kDeviceNameSize);
    m_pCustom->SetPLCType(plcName);
  }
  // The stations of the cloud-cover list follow the new model.
  if (m_pCloudCover) m_pCloudCover->Bind();
  // Each control adapts once to what changed: the panel's size, a port's PLC model.
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) node->pItem->UpdatePortDefaults();
}

// Adds the extra list to a page whose ordinary lists already exist, and hides the page ID,
// startup, preload, edit type and background colour rows. A list that was not made is passed over,
// and its rows are not hidden later.
void CScreenBase::MakeCloudCover() {
  m_pCloudCover = std::make_unique<CScrCloudCoverStyleAttributes>(this, 1);
  if (m_pCustom) {
    m_pCustom->ShowPageID(0);
    m_pCustom->ShowStartupPage(0);
    m_pCustom->ShowStartupPreload(0);
    m_pCustom->ShowEditUIType(0);
  }
  if (m_pStyle) m_pStyle->HideBackColor();
}

int CScreenBase::GetWidth() const { return m_pStyle ? m_pStyle->GetWidth() : 0; }
int CScreenBase::GetHeight() const { return m_pStyle ? m_pStyle->GetHeight() : 0; }
COLORREF CScreenBase::GetBackColor() const { return m_pStyle ? m_pStyle->GetBackColor() : 0; }

void CScreenBase::GetBackground(COLORREF& color, BYTE*& bytes, UINT& size) const {
  color = GetBackColor();
  bytes = nullptr;
  size = 0;
  if (!m_pHide) return;
  // The first call passes no buffer and only asks for the size; the second copies into an array of
  // that size. With no picture, bytes stays null and size 0. The caller frees the array with
  // delete[].
  m_pHide->GetPictureData(nullptr, size);
  if (!size) return;
  bytes = new BYTE[size];
  m_pHide->GetPictureData(bytes, size);
}

void CScreenBase::ApplyStyleAttribute(LPCSTR name, const BYTE* value, UINT size) {
  if (!name || !m_pStyle || !m_pHide) return;
  CLanguage& language = CLanguage::GetInstance();
  if (language.IsTextOf(name, 7253)) {  // "Back Color"
    // A style file may give the colour as a byte array without its terminating zero.
    const LPCSTR chars = reinterpret_cast<LPCSTR>(value);
    // strnlen stops at a zero byte or at size, whichever comes first, so the text never runs past
    // the value. A null value gives an empty text and colour 0.
    CString text(value ? CString(chars, static_cast<int>(strnlen(chars, size))) : CString());
    // Parsed as 64 bits and then cut to 32, so large unsigned and negative texts both convert:
    // "16777215" gives 0xFFFFFF and "-1" gives 0xFFFFFFFF.
    m_pStyle->SetBackColor(static_cast<COLORREF>(std::strtoll(text.GetString(), nullptr, 10)));
  } else if (language.IsTextOf(name, 7461)) {  // "Picture Data"
    m_pHide->SetPictureData(value, size);
    m_pStyle->SetBackImage(language.LoadText(7255));  // "Copy from styles"
  }
}

// Clears the picture's name and its bytes together, since they are kept in two different lists.
void CScreenBase::ResetBackground() {
  if (m_pStyle) {
    m_pStyle->SetBackColor(kWhite);
    m_pStyle->SetBackImage("");
  }
  if (m_pHide) m_pHide->SetPictureData(nullptr, 0);
}

double CScreenBase::GetZoomRate() const { return m_pHide ? m_pHide->GetZoomRate() : 0.0; }

void CScreenBase::SetZoomRate(double rate) {
  if (m_pHide) m_pHide->SetZoomRate(rate);
}

int CScreenBase::GetScreenX() const { return m_pHide ? m_pHide->GetScreenX() : 0; }
int CScreenBase::GetScreenY() const { return m_pHide ? m_pHide->GetScreenY() : 0; }

// A page 481 wide at zoom 0.5 gives 240.5, which becomes 241.
int CScreenBase::GetViewWidth() const { return RoundHalfUp(static_cast<UINT>(GetWidth()) * GetZoomRate()); }
int CScreenBase::GetViewHeight() const { return RoundHalfUp(static_cast<UINT>(GetHeight()) * GetZoomRate()); }

CString CScreenBase::GetPageName() const { return m_pCustom ? m_pCustom->GetPageName() : CString(); }

void CScreenBase::SetPageName(LPCSTR name) {
  if (m_pCustom) m_pCustom->SetPageName(name);
}

void CScreenBase::SetPageNameReadOnly(int flag) {
  if (m_pCustom) m_pCustom->SetPageNameReadOnly(flag);
}

CString CScreenBase::GetDeviceTypeText() const { return m_pCustom ? m_pCustom->GetDeviceType() : CString(); }
int CScreenBase::IsStartupPage() const { return m_pCustom ? m_pCustom->IsStartupPage() : 0; }

// Grows one rectangle to cover each control given. The first is taken as it is, since a union with
// the initial zeros would stretch the area to the page corner. A control at (10,10) sized 40 x 20
// gives 10,10,50,30; adding one at (30,5) sized 10 x 10 gives 10,5,50,30.
void CScreenBase::AddAnimationArea(CControlBase* control) {
  if (control == nullptr) return;
  const RECT rect{control->GetX(), control->GetY(), control->GetX() + control->GetWidth(),
                  control->GetY() + control->GetHeight()};
  if (!m_hasAnimationArea) {
    m_animationArea = rect;
    m_hasAnimationArea = true;
    return;
  }
  m_animationArea.left = std::min(m_animationArea.left, rect.left);
  m_animationArea.top = std::min(m_animationArea.top, rect.top);
  m_animationArea.right = std::max(m_animationArea.right, rect.right);
  m_animationArea.bottom = std::max(m_animationArea.bottom, rect.bottom);
}

// When no control was added, out is left as the caller had it.
bool CScreenBase::GetAnimationArea(RECT& out) const {
  if (!m_hasAnimationArea) return false;
  out = m_animationArea;
  return true;
}

void CScreenBase::SetStartupPage(int flag) {
  if (m_pCustom) m_pCustom->SetStartupPage(flag);
}

int CScreenBase::GetStartupPreload() const { return m_pCustom ? m_pCustom->GetStartupPreload() : 0; }

void CScreenBase::SetStartupPreload(int value) {
  if (m_pCustom) m_pCustom->SetStartupPreload(value);
}

int CScreenBase::GetEditUIType() const { return m_pCustom ? m_pCustom->GetEditUIType() : 0; }
int CScreenBase::IsActivated() const { return m_pHide ? m_pHide->IsActivated() : 0; }

void CScreenBase::SetActivated(int flag) {
  if (m_pHide) m_pHide->SetActivated(flag);
}

void CScreenBase::SetPictureData(const BYTE* bytes, UINT size) {
  if (m_pHide) m_pHide->SetPictureData(bytes, size);
}

// A zoom rate that is not a positive number (a damaged file) maps one to one.
static double UsableZoom(double zoom) { return zoom > 0 && std::isfinite(zoom) ? zoom : 1.0; }

int CScreenBase::ViewToScreenX(int x) const { return RoundHalfUp(x / UsableZoom(GetZoomRate())) - GetScreenX(); }
int CScreenBase::ViewToScreenY(int y) const { return RoundHalfUp(y / UsableZoom(GetZoomRate())) - GetScreenY(); }
int CScreenBase::ScreenToViewX(int x) const { return GetScreenX() + RoundHalfUp(x * UsableZoom(GetZoomRate())); }
int CScreenBase::ScreenToViewY(int y) const { return GetScreenY() + RoundHalfUp(y * UsableZoom(GetZoomRate())); }

void CScreenBase::ViewToScreenRect(RECT& rect) const {
  rect = RECT{ViewToScreenX(rect.left), ViewToScreenY(rect.top), ViewToScreenX(rect.right),
              ViewToScreenY(rect.bottom)};
}

void CScreenBase::ScreenToViewRect(RECT& rect) const {
  rect = RECT{ScreenToViewX(rect.left), ScreenToViewY(rect.top), ScreenToViewX(rect.right),
              ScreenToViewY(rect.bottom)};
}

// Returns the stored number and stores the next one: with 1 stored it returns 1 and leaves 2.
// Without the Hide list it returns 0 each time, so IDs are unique only when that list exists.
int CScreenBase::NextControlId() {
  if (!m_pHide) return 0;
  const int id = m_pHide->GetMaxCtlID();
  m_pHide->SetMaxCtlID(id + 1);
  return id;
}

// Counts through the drawing order, so 0 is the bottom control; -1 means the control is not on the
// page.
int CScreenBase::IndexOfControl(const CControlBase* control) const {
  int index = 0;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext, ++index) {
    if (node->pItem == control) return index;
  }
  return -1;
}

void CScreenBase::SwapPageReferences(int first, int second) {
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) node->pItem->RenumberPage(first, second);
}

void CScreenBase::SetTextListValues(const BYTE* data, UINT size) {
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    const int type = control->GetType();
    // The type test also makes the cast below valid, so a type may be added here only if its
    // controls are CControlTextList objects.
    if (!control->IsSelected() || (type != CControlTextList::kType && type != CControlTextList::kQRCodeType)) continue;
    static_cast<CControlTextList*>(control)->SetListValueBytes(data, size);
  }
}

void CScreenBase::ResetControlIterator() { m_pZOrderCursor = m_zOrder.GetHead(); }

// The cursor moves on before the control is returned, so removing that control does not disturb
// the walk. There is one cursor per page: a nested walk would move the outer one. After the last
// control it returns null until ResetControlIterator is called.
CControlBase* CScreenBase::GetNextControl() {
  if (!m_pZOrderCursor) return nullptr;
  CControlBase* control = m_pZOrderCursor->pItem;
  m_pZOrderCursor = m_pZOrderCursor->pNext;
  return control;
}

CGroup* CScreenBase::FindGroup(int number) const {
  if (number == 0) return nullptr;
  for (auto* node = m_groups.GetHead(); node; node = node->pNext) {
    if (node->pItem->GetNumber() == number) return node->pItem;
  }
  return nullptr;
}

// Appends to all three lists without looking for the control in them, so it must not be on the
// page already. With newId 0 the control keeps its ID, which PutBackControls relies on. The
// existing selection stays.
int CScreenBase::AddControl(CControlBase* control, int newId) {
  if (!control) return -1;
  control->SetSelected(1);
  control->SetMultiSelect(0);
  if (newId) control->SetID(NextControlId());
  m_selection.AddTail(control);
  m_controls.AddTail(control);
  m_zOrder.AddTail(control);
  return control->GetID();
}

void CScreenBase::RemoveFromList(ControlList& list, CControlBase* control) {
  for (auto* node = list.GetHead(); node; node = node->pNext) {
    if (node->pItem != control) continue;
    // The iterator may be standing on the node about to be freed, so it steps to the next one
    // first. Only the drawing-order list has such a cursor.
    if (&list == &m_zOrder && m_pZOrderCursor == node) m_pZOrderCursor = node->pNext;
    list.RemoveAt(node);
    return;
  }
}

// The index counts places after the control has been taken out, so it is the control's final
// position. Moving A to 2 in A,B,C,D first leaves B,C,D, then inserts before D and gives B,C,A,D.
// An index past the end appends, and a negative one leaves the list unchanged.
void CScreenBase::MoveInList(ControlList& list, CControlBase* control, int index) {
  if (index < 0) return;
  RemoveFromList(list, control);
  auto* node = list.GetHead();
  for (int i = 0; node && i < index; ++i) node = node->pNext;
  if (node) list.InsertBefore(node, control);
  else list.AddTail(control);
}

// Adds everything at the end first, then moves each control to its place. If A is left on the page
// and C (2) and B (1) come back, the list starts as A,C,B; moving B to 1 gives A,B,C, and C is
// then already at 2. The two lists are sorted separately because their orders are independent.
void CScreenBase::PutBackControls(const std::vector<tagPlacedControl>& controls) {
  for (const tagPlacedControl& placed : controls) AddControl(placed.control, 0);
  // Lowest first: each then finds the ones below it already in place.
  std::vector<tagPlacedControl> order = controls;
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.zIndex < b.zIndex; });
  for (const tagPlacedControl& placed : order) MoveInList(m_zOrder, placed.control, placed.zIndex);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.listIndex < b.listIndex; });
  for (const tagPlacedControl& placed : order) MoveInList(m_controls, placed.control, placed.listIndex);
  m_bRefresh = 1;
}

// The selection is cleared even when no control has the ID.
int CScreenBase::DeleteControlById(int id) {
  ClearSelection(nullptr);
  CControlBase* found = FindControlById(id);
  if (!found) return 0;
  RemoveControl(found);
  return 1;
}

// A control already selected is left alone, so it appears once in the selection and keeps its
// place there.
void CScreenBase::SelectControl(CControlBase* control) {
  if (!control || control->IsSelected()) return;
  control->SetSelected(1);
  control->SetMultiSelect(0);
  m_selection.AddTail(control);
}

// The flags on the controls are reset while the list can still reach them, and the count is read
// before the list is emptied. With nothing selected, rect is not written.
int CScreenBase::ClearSelection(RECT* rect) {
  CRect united;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    control->SetSelected(0);
    control->SetMultiSelect(0);
    CRect own;
    control->GetHandleRect(own);
    if (node == m_selection.GetHead()) united = own;
    else united.UnionRect(united, own);
  }
  const int any = m_selection.GetCount() > 0 ? 1 : 0;
  m_selection.RemoveAll();
  if (rect && any) *rect = united;
  return any;
}

// Adds one entry per selected control with a data address, in selection order, so a type can occur
// several times.
void CScreenBase::CollectSelectedTypes(CArray<int, int>& types) {
  types.RemoveAll();
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    if (node->pItem->HasDataAddress()) types.Add(node->pItem->GetType());
  }
}

void CScreenBase::AddDirtyControl(CControlBase* control) {
  if (!control) return;
  CRect rect;
  control->GetRect(rect);
  // The first control replaces the rectangle instead of joining it, so the initial zeros or an old
  // value do not widen the area.
  if (m_bDirty) UnionRect(&m_dirtyRect, &m_dirtyRect, &rect);
  else m_dirtyRect = rect;
  m_bDirty = 1;
}

int CScreenBase::GetDirtyRect(RECT& rect) {
  if (m_bDirty) rect = m_dirtyRect;
  return static_cast<int>(m_bDirty);
}

// Goes on after a failure so that each control can report its own errors.
int CScreenBase::Validate(CCompileError* errors) {
  int valid = 1;
  int alarmBars = 0;
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) {
    if (!node->pItem->Validate(errors)) valid = 0;
    if (node->pItem->GetType() == kAlarmBarType) ++alarmBars;
  }
  const int limit = m_pDevice ? m_pDevice->GetMaxControlCount(kAlarmBarType) : 0xFFFF;
  if (alarmBars > limit) {
    // Packs two numbers into one value, the limit in the high 16 bits and the count in the low
    // ones: limit 1 with 3 alarm bars gives 0x00010003.
    if (errors) errors->AddItem(CCompileError::kTooManyAlarmBars, (limit << 16) | alarmBars, this, nullptr);
    valid = 0;
  }
  return valid;
}

// Shapes and controls that show no station are skipped. Stations 1, 1, 3 return 1 with station set
// to 3, the first that differs; 1, 1 return 0 with station 1. If no control counts, station stays
// -1.
int CScreenBase::UsesSeveralStations(int& station) {
  station = -1;
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    if (control->IsShapeType() || !control->IsPLCStationShown()) continue;
    const int own = control->GetEffectiveStation();
    if (station == -1) {
      station = own;
    } else if (own != station) {
      station = own;
      return 1;
    }
  }
  return 0;
}

int CScreenBase::CanFitSelectionToPicture() {
  if (!m_selection.GetCount()) return 0;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    if (!node->pItem->CanFitToPicture()) return 0;
  }
  return 1;
}

// Tests each control again, so in a mixed selection those that cannot fit are skipped.
void CScreenBase::FitSelectionToPicture() {
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    if (node->pItem->CanFitToPicture()) node->pItem->FitToPicture();
  }
}

int CScreenBase::IsHistoryItemReferenced(int id) {
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    // Only an answer of exactly 1 counts as a reference.
    if (node->pItem->UsesHistoryGroup(id) == 1) return 1;
  }
  return 0;
}

void CScreenBase::RemoveHistoryItemReferences(int id) {
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) node->pItem->RemoveHistoryGroup(id);
}

void CScreenBase::RefreshHistoryControls() {
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) node->pItem->UpdateTimeScale();
}

int CScreenBase::GetSysParam16() const {
  return m_pDevice ? m_pDevice->GetSysParam(CDeviceBase::kDefaultComParam) : 0;
}

int CScreenBase::GetSysParam17() const {
  return m_pDevice ? m_pDevice->GetSysParam(CDeviceBase::kDefaultStationParam) : 0;
}

// When the port is out of range or there is no device, isPanel is not written, so the caller
// should set it beforehand.
int CScreenBase::CheckCoilAddress(int port, int type, int address, int* isPanel) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  return m_pDevice->CheckCoilAddress(port, type, address, isPanel) ? 1 : 0;
}

int CScreenBase::CheckPortAddress(int port, int type, int address, int* isPanel) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  return m_pDevice->CheckRegisterAddress(port, type, address, isPanel) ? 1 : 0;
}

int CScreenBase::GetPortFirstRegisterAddress(int port, int type) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  return m_pDevice->FirstRegisterAddress(port, type);
}

int CScreenBase::GetPortFirstCoilAddress(int port, int type) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  return m_pDevice->FirstCoilAddress(port, type);
}

int CScreenBase::IsPortOctalCoilType(int port, int type) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  return m_pDevice->IsOctalCoilType(port, type) ? 1 : 0;
}

int CScreenBase::GetPortProtocolId(int port) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  // Keeps only the low 16 bits of the device's answer: 0x00120034 gives 0x34.
  return m_pDevice->GetProtocolId(port) & 0xFFFF;
}

int CScreenBase::GetPortDefaultRegisterType(int port) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  return m_pDevice->GetDefaultRegisterType(port);
}

int CScreenBase::GetPortPLCValue(int port) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  // The value returned is the port's default coil type, the counterpart of
  // GetPortDefaultRegisterType.
  return m_pDevice->GetDefaultCoilType(port);
}

int CScreenBase::GetPortStationFlag(int port) const {
  if (!m_pDevice || port < 0 || port > kMaxPort) return 0;
  return m_pDevice->IsPLCStationUsed(port);
}

// This text and the next are always asked for port 0, and are null without a device, so callers
// must test them.
LPCSTR CScreenBase::GetPortText1() const { return m_pDevice ? m_pDevice->GetPLCProfileCoilName(0) : nullptr; }
LPCSTR CScreenBase::GetPortText2() const { return m_pDevice ? m_pDevice->GetPLCProfileCoilValueName(0) : nullptr; }
