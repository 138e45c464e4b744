/*
 * Keeps a project's pages in order and keeps everything that depends on that order consistent.
 * Load rebuilds the list from a byte record and WriteRecord writes the same layout back. New and
 * copied screens both pass through PrepareNewScreen before they join the list. Deleting or moving
 * a page changes the positions after it, so both operations end by correcting the page references
 * held in controls. The current screen is held as a pointer and an index, which SetCurrentScreen,
 * deletion and moves bring back into step.
 */
#include "project/ScreensList.h"

#include <algorithm>

#include "devices/DeviceBase.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/FirstGenerationTables.h"
#include "project/ScrCustomAttributes.h"
#include "project/SaveThroughWriter.h"
#include "project/ScreenBase.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

// Three empty attribute-list records and a control count of 0.
constexpr std::size_t kSmallestScreenRecord = 3 * 8 + 4;
// The current index and the next screen number, four bytes each.
constexpr std::size_t kTrailerSize = 8;

// Not owned. It goes null when the registered list is destroyed, even if an older list is still
// alive.
CScreensList* g_pPageNameSource = nullptr;

// The next node is read after visit returns, so visit must not remove the control it is given.
template <typename Visit>
void ForEachControl(CScreenBase* screen, Visit&& visit) {
  for (auto* node = screen->GetControls().GetHead(); node; node = node->pNext) visit(node->pItem);
}

// A page button's "Jump Type" and "Jump Page", found by name since the button class binds them.
void FindJumpAttributes(CControlBase* control, CAttributeBase*& jumpType, CAttributeBase*& jumpPage) {
  jumpType = jumpPage = nullptr;
  CDataAttributes* data = control->GetDataAttributes();
  if (!data) return;
  // The walk's position is kept inside the attribute list, so it has to be rewound before each
  // search.
  data->ResetIterator();
  while (CAttributeBase* attribute = data->GetNextAttribute()) {
    // The first attribute with each name wins; one that is not found stays null, which the caller
    // must check.
    if (!jumpType && attribute->IsNamed(CScreensList::kJumpTypeNameId)) jumpType = attribute;
    if (!jumpPage && attribute->IsNamed(CScreensList::kJumpPageNameId)) jumpPage = attribute;
  }
}

}  // namespace

CScreensList* CScreensList::GetPageNameSource() { return g_pPageNameSource; }

CScreensList::CScreensList() {
  g_pPageNameSource = this;
  auto* first = new CScreenBase(1);
  first->SetStartupPage(1);
  first->SetScreensList(this);
  m_screens.AddTail(first);
}

CScreensList::~CScreensList() {
  // A list made later may have registered itself since; its registration must survive this one's
  // end.
  if (g_pPageNameSource == this) g_pPageNameSource = nullptr;
  m_pCurrentScreen = nullptr;
  m_screens.DeleteAll();
}

// Records where a load stopped and supplies its -1. A successful load leaves both fields as they
// were, so they mean something only after a refusal.
int CScreensList::Refuse(UINT offset, int screen) {
  m_nLoadStopOffset = offset;
  m_nLoadStopScreen = screen;
  return -1;
}

int CScreensList::Load(const BYTE* data, UINT length) {
  // Both pointers refer into the list, so they are cleared before DeleteAll frees what they point
  // at.
  m_pCurrentScreen = nullptr;
  m_pIterator = nullptr;
  m_screens.DeleteAll();
  CByteReader reader(data, length);
  DWORD count = 0;
  if (!reader.ReadU32(count)) return Refuse(0, -1);
  // Every screen record takes at least its empty lists, and the trailing words follow them.
  if (reader.Remaining() < kTrailerSize || reader.BoundCount(count, kSmallestScreenRecord) < count)
    return Refuse(0, -1);
  // If several records are marked activated, the last one becomes current.
  CScreenBase* activated = nullptr;
  for (DWORD i = 0; i < count; ++i) {
    const std::size_t position = reader.Position();
    auto* screen = new CScreenBase(0);
    screen->SetDevice(m_pDevice);
    const int used = screen->Load(data + position, static_cast<UINT>(reader.Remaining()));
    if (used < 0 || !reader.Skip(static_cast<std::size_t>(used))) {
      delete screen;
      // The screens before it stay, for a project that keeps what was read whole.
      return Refuse(static_cast<UINT>(position), static_cast<int>(i));
    }
    screen->SetScreensList(this);
    m_screens.AddTail(screen);
    if (screen->IsActivated()) activated = screen;
  }
  INT current = -1;
  DWORD nextNumber = 0;
  const std::size_t trailerAt = reader.Position();
  if (!reader.ReadI32(current) || !reader.ReadU32(nextNumber)) return Refuse(static_cast<UINT>(trailerAt), -1);
  // The stored index stands only when no screen is marked activated; otherwise SetCurrentScreen
  // replaces it with that screen's real position.
  m_nCurrentIndex = current;
  m_nNextScreenNumber = static_cast<int>(nextNumber);
  if (activated) SetCurrentScreen(activated);
  return static_cast<int>(reader.Position());
}

bool CScreensList::KeepWholeScreens() {
  if (m_screens.GetCount() == 0) return false;
  int highest = 0;
  CScreenBase* startup = nullptr;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) {
    if (const CScrCustomAttributes* custom = node->pItem->GetCustomAttributes())
      highest = std::max(highest, custom->GetID());
    if (!startup && node->pItem->IsStartupPage()) startup = node->pItem;
  }
  // A file has one start-up page; when it was among the screens lost, the first takes its place.
  if (!startup) m_screens.GetHead()->pItem->SetStartupPage(1);
  // The stored next number may never have been reached, so it is derived again: kept screens
  // numbered 0, 4 and 2 give 5.
  m_nNextScreenNumber = highest + 1;
  m_nCurrentIndex = 0;
  SetCurrentScreen(m_screens.GetHead()->pItem);
  return true;
}

int CScreensList::Save(BYTE* out, UINT capacity) {
  return SaveThroughWriter(out, capacity, [this](CByteWriter& writer) { WriteRecord(writer); });
}

// The order of the fields must match what Load reads. For two screens that is a count of 2, both
// records, then the eight trailing bytes.
void CScreensList::WriteRecord(CByteWriter& writer) {
  writer.WriteU32(static_cast<DWORD>(m_screens.GetCount()));
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) node->pItem->WriteRecord(writer);
  writer.WriteI32(m_nCurrentIndex);
  writer.WriteU32(static_cast<DWORD>(m_nNextScreenNumber));
}

// Unlike a screen that is loaded or added, which is only handed the device, screens already
// present are also marked as having had theirs changed.
void CScreensList::SetDevice(CDeviceBase* device) {
  m_pDevice = device;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) {
    node->pItem->SetDevice(device);
    node->pItem->SetDeviceChanged(1);
  }
}

void CScreensList::PrepareNewScreen(CScreenBase* screen) {
  CScrCustomAttributes* custom = screen->GetCustomAttributes();
  if (custom) custom->SetID(m_nNextScreenNumber);
  // The number is used up even when the screen has no custom attributes to hold it.
  ++m_nNextScreenNumber;
  screen->ApplyDefaultName();
  screen->SetDevice(m_pDevice);
  // The new screen is not in the list yet, so this is an existing page whose zoom it takes over,
  // or null when the list is empty.
  CScreenBase* first = GetFirstScreen();
  screen->SetZoomRate(first ? first->GetZoomRate() : 0.0);
  // A copy of the start-up page must not become a second one.
  screen->SetStartupPage(0);
  screen->SetScreensList(this);
}

CScreenBase* CScreensList::AddNewScreen() {
  auto* screen = new CScreenBase(1);
  PrepareNewScreen(screen);
  m_screens.AddTail(screen);
  return screen;
}

CScreenBase* CScreensList::DuplicateScreen(CScreenBase* source) {
  if (!source) return nullptr;
  CScreenBase* screen = source->Clone();
  PrepareNewScreen(screen);
  m_screens.AddTail(screen);
  return screen;
}

// Gives null for a negative index or one past the end, which GetScreenAt passes on as a null
// screen.
CScreensList::ScreenList::tagNode* CScreensList::NodeAt(int index) const {
  if (index < 0) return nullptr;
  auto* node = m_screens.GetHead();
  for (int i = 0; node && i < index; ++i) node = node->pNext;
  return node;
}

CScreenBase* CScreensList::GetFirstScreen() const {
  auto* node = m_screens.GetHead();
  return node ? node->pItem : nullptr;
}

CScreenBase* CScreensList::GetScreenAt(int index) const {
  auto* node = NodeAt(index);
  return node ? node->pItem : nullptr;
}

int CScreensList::IndexOf(const CScreenBase* screen) const {
  int index = 0;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext, ++index) {
    if (node->pItem == screen) return index;
  }
  return -1;
}

CScreenBase* CScreensList::GetNextScreen() {
  if (!m_pIterator) return nullptr;
  CScreenBase* screen = m_pIterator->pItem;
  // Steps on before returning, so the iterator already points past the screen handed out.
  m_pIterator = m_pIterator->pNext;
  return screen;
}

void CScreensList::SetCurrentScreen(CScreenBase* screen) {
  if (screen == m_pCurrentScreen) return;
  if (m_pCurrentScreen) m_pCurrentScreen->SetActivated(0);
  if (screen) screen->SetActivated(1);
  m_pCurrentScreen = screen;
  // A null screen, or one outside the list, gives -1.
  m_nCurrentIndex = IndexOf(screen);
}

const void* CScreensList::DeleteCurrentScreen() {
  CScreenBase* doomed = m_pCurrentScreen;
  if (!doomed) return nullptr;
  // Taken before the removal, because the page references still use the old positions.
  const int position = IndexOf(doomed);
  if (m_pIterator && m_pIterator->pItem == doomed) m_pIterator = m_pIterator->pNext;
  m_screens.RemoveAt(NodeAt(position));
  delete doomed;
  // Must be null before SetCurrentScreen below, which would otherwise deactivate the screen just
  // freed.
  m_pCurrentScreen = nullptr;
  m_nCurrentIndex = -1;
  if (m_screens.GetTail()) SetCurrentScreen(m_screens.GetTail()->pItem);
  RenumberAfterDelete(position);
  return doomed;
}

// Buttons that jump to a chosen page follow their page; those that pointed at the deleted
// one are left without a target.
void CScreensList::RenumberAfterDelete(int deletedPosition) {
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) {
    ForEachControl(node->pItem, [deletedPosition](CControlBase* control) {
      if (control->GetType() != kPageButtonType) return;
      CAttributeBase* jumpType = nullptr;
      CAttributeBase* jumpPage = nullptr;
      FindJumpAttributes(control, jumpType, jumpPage);
      if (!jumpType || !jumpPage || jumpType->ToInt() != 0) return;
      // Read once, so both tests see the old value. With page 2 deleted, a target of 5 becomes 4,
      // 2 becomes -1 and 1 stays.
      const int page = jumpPage->ToInt();
      if (page > deletedPosition) jumpPage->SetInt(page - 1);
      if (page == deletedPosition) jumpPage->SetInt(-1);
    });
  }
}

void CScreensList::SwapPageReferences(int first, int second) {
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) node->pItem->SwapPageReferences(first, second);
}

int CScreensList::MoveScreenDown(int index) {
  const int count = m_screens.GetCount();
  if (count < 2 || index < 0 || index >= count - 1) return 0;
  auto* node = NodeAt(index);
  CScreenBase* screen = node->pItem;
  // Fetched before the node is removed, since the screen goes back in behind it.
  auto* successor = node->pNext;
  m_screens.RemoveAt(node);
  m_screens.InsertAfter(successor, screen);
  if (m_pCurrentScreen) m_nCurrentIndex = IndexOf(m_pCurrentScreen);
  // Only two positions changed hands: moving page 2 down turns references to 2 into 3 and those to
  // 3 into 2.
  SwapPageReferences(index, index + 1);
  return 1;
}

int CScreensList::MoveScreenUp(int index) {
  const int count = m_screens.GetCount();
  if (count < 2 || index <= 0 || index >= count) return 0;
  // Moving page 3 up is the same exchange as moving page 2 down.
  return MoveScreenDown(index - 1);
}

void CScreensList::SetZoomRateAll(double rate) {
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) node->pItem->SetZoomRate(rate);
}

void CScreensList::SetStartupScreen(CScreenBase* screen, int flag) {
  for (auto* node = m_screens.GetHead(); node; node = node->pNext)
    node->pItem->SetStartupPage(node->pItem == screen ? flag : !flag);
}

void CScreensList::MakeCloudCover() {
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) node->pItem->MakeCloudCover();
}

int CScreensList::ValidateAll(CCompileError* errors) {
  int valid = 1;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) {
    // Does not stop at the first invalid screen, so each one gets to report into errors.
    if (!node->pItem->Validate(errors)) valid = 0;
  }
  return valid;
}

void CScreensList::RemapFonts(CSystemFontsMG* fonts) {
  if (!fonts) return;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext)
    ForEachControl(node->pItem, [fonts](CControlBase* control) { control->RemapFonts(fonts); });
}

// The first screen answers for the whole project; an empty list gives 0.
int CScreensList::GetPortProtocolId(int port) const {
  CScreenBase* first = GetFirstScreen();
  return first ? first->GetPortProtocolId(port) : 0;
}
