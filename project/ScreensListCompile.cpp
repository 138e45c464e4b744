// The pages' part of the download package: fonts, the screen table and each page for the
// package compile; the tables, page blocks and screen table of a first-generation image.
#include <array>
#include <cstring>
#include <memory>

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/CompileExImageMG.h"
#include "foundation/gui/DrawingMemo.h"
#include "foundation/gui/SurfacePool.h"
#include "devices/compiler/ucGUIFontCompile.h"
#include "devices/compiler/ucGUIPicture.h"
#include "foundation/common/ByteWriter.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/FirstGenerationTables.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

UINT Padded(std::size_t length) { return static_cast<UINT>(length) + PadToFourBytes(nullptr, static_cast<UINT>(length)); }

// Walks the lists side by side, a node of each in turn, handing each item to
// visit(list, item). The nodes of a page's lists lie anywhere in memory, and a walk down one
// list waits for each node before it can ask for the next; side by side, the waits for the
// pages' nodes overlap instead of adding up.
template <typename Visit>
void WalkSideBySide(std::vector<const CScreenBase::ControlList::tagNode*> nodes, Visit&& visit) {
  for (bool more = true; more;) {
    more = false;
    for (std::size_t list = 0; list < nodes.size(); ++list) {
      const CScreenBase::ControlList::tagNode* node = nodes[list];
      if (!node) continue;
      visit(list, node->pItem);
      // Asked for now, the next node has a whole round of the other lists to come in.
      if (node->pNext) __builtin_prefetch(node->pNext);
      nodes[list] = node->pNext;
      more = more || node->pNext;
    }
  }
}

// Each page's controls from each of the given lists, all the pages' lists walked side by side:
// byList[k][page] holds the controls of lists[k] of that page.
template <typename List, std::size_t kLists>
std::array<std::vector<std::vector<CControlBase*>>, kLists> ControlsByScreen(const std::vector<CScreenBase*>& screens,
                                                                              const std::array<List, kLists>& lists) {
  std::vector<const CScreenBase::ControlList::tagNode*> heads;
  std::vector<std::vector<CControlBase*>*> gathered;  // beside each head, where its controls go
  std::array<std::vector<std::vector<CControlBase*>>, kLists> byList;
  for (std::size_t k = 0; k < kLists; ++k) {
    byList[k].resize(screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
      heads.push_back((screens[i]->*lists[k])().GetHead());
      byList[k][i].reserve(static_cast<std::size_t>((screens[i]->*lists[k])().GetCount()));
      gathered.push_back(&byList[k][i]);
    }
  }
  WalkSideBySide(heads, [&](std::size_t at, CControlBase* control) { gathered[at]->push_back(control); });
  return byList;
}

// Every control of every page, in page order.
std::vector<CControlBase*> Concatenated(const std::vector<std::vector<CControlBase*>>& byScreen) {
  std::vector<CControlBase*> controls;
  for (const std::vector<CControlBase*>& own : byScreen) controls.insert(controls.end(), own.begin(), own.end());
  return controls;
}

template <typename Visit>
void ForEachControl(const std::vector<CControlBase*>& controls, Visit&& visit) {
  constexpr std::size_t kAhead = 128;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (i + kAhead < controls.size()) __builtin_prefetch(controls[i + kAhead]);
    visit(controls[i]);
  }
}

void AppendPadded(std::vector<BYTE>& table, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const BYTE*>(data);
  table.insert(table.end(), bytes, bytes + length);
  table.resize(Padded(table.size()), 0);
}

}  // namespace

void CScreensList::CollectFonts() {
  CCompileExASCIIFontMG& fonts = CCompileExASCIIFontMG::GetInstance();
  for (auto* screen = m_screens.GetHead(); screen; screen = screen->pNext) {
    for (auto* node = screen->pItem->GetZOrder().GetHead(); node; node = node->pNext) {
      if (!node->pItem->IsShapeType()) fonts.RegisterControlFont(node->pItem, 1);
    }
  }
  fonts.StartPendingThreads();
}

// Each page's background is rendered into the picture cache, compiled with the page and
// dropped before the next page, so the cache holds one page's pictures at a time.
int CScreensList::CompileScreens() {
  if (!m_pDevice) return 0;
  int result = m_pDevice->CompileScreenTable(this);
  const int fonts = m_pDevice->NeedsFontCompile();
  // Controls alike on many pages draw once over the same pixels; the memo is forgotten with
  // the kept surfaces below.
  CCompileExImageMG::GetInstance().Drawings().Start();
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) {
    if (fonts) node->pItem->RenderPackageBackground(m_pDevice->IsVertical(), static_cast<int>(m_pDevice->GetPixelOrder()));
    result += node->pItem->CompileScreen();
    CCompileExImageMG::GetInstance().RemoveAll();
  }
  // The surfaces kept from screen to screen are not held past the compile.
  CCompileExImageMG::GetInstance().ReleaseKeptSurfaces();
  return result;
}

void CScreensList::SetFirstGenerationBase(DWORD address) {
  m_dwFirstGenerationBase = address;
  m_pFirstGeneration.reset();
}

// Every table's address is known before the next is built, and all five before any record
// is written: the controls' record writers read them.
void CScreensList::BuildFirstGenerationTables() {
  if (m_pFirstGeneration) return;
  m_pFirstGeneration = std::make_unique<tagFirstGenerationTables>();
  std::vector<BYTE>* tables = m_pFirstGeneration->tables;
  using namespace FirstGenerationAddresses;
  DWORD address = m_dwFirstGenerationBase;
  SetBase(address);

  Set(kFonts, address);
  BYTE* block = nullptr;
  UINT size = 0;
  ucGUIFontCompile().Compile(&block, &size);
  std::unique_ptr<BYTE[]> fontBlock(block);
  AppendPadded(tables[kFonts], fontBlock.get(), size);
  address += static_cast<DWORD>(tables[kFonts].size());

  // A walk over thousands of controls waits on memory at each one: the pages' lists (in
  // list order for the tables, in drawing order for the pages' records) are gathered in one
  // walk, and each walk over the controls fetches controls well ahead of the one it is at.
  std::vector<CScreenBase*> screens;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) screens.push_back(node->pItem);
  using List = const CScreenBase::ControlList& (CScreenBase::*)() const;
  auto byList = ControlsByScreen(screens, std::array<List, 2>{&CScreenBase::GetControls, &CScreenBase::GetZOrder});
  const std::vector<CControlBase*> controls = Concatenated(byList[0]);
  m_pFirstGeneration->drawingOrders = std::move(byList[1]);
  // Texts, values and blocks go to tables of their own and need no address: one walk
  // gathers all three, and notes the few controls that have pictures.
  tagFirstGenerationData texts, values, blocks;
  std::vector<CControlBase*> withPictures;
  ForEachControl(controls, [&](CControlBase* control) {
    control->AppendCompileData(tagFirstGenerationData::kTexts, texts);
    control->AppendCompileData(tagFirstGenerationData::kValues, values);
    control->AppendCompileData(tagFirstGenerationData::kBlocks, blocks);
    if (control->CompilesPictures()) withPictures.push_back(control);
  });

  Set(kTexts, address);
  for (const CString& text : texts.texts) AppendPadded(tables[kTexts], text.GetString(), text.GetLength() + 1u);
  address += static_cast<DWORD>(tables[kTexts].size());

  Set(kValues, address);
  for (DWORD value : values.values) {
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                           static_cast<BYTE>(value >> 24)};
    AppendPadded(tables[kValues], bytes, sizeof bytes);
  }
  address += static_cast<DWORD>(tables[kValues].size());

  Set(kPictures, address);
  ucGUIPicture pictures;
  ucGUIPicture::SetCurrentOffset(address - static_cast<DWORD>(CDefaultAttributes::GetInstance().GetDataAddress()));
  ForEachControl(withPictures, [&](CControlBase* control) { control->CompilePicture(&pictures); });
  block = nullptr;
  size = 0;
  pictures.WriteBlock(&block, &size);
  std::unique_ptr<BYTE[]> pictureBlock(block);
  AppendPadded(tables[kPictures], pictureBlock.get(), size);
  address += static_cast<DWORD>(tables[kPictures].size());

  Set(kBlocks, address);
  for (const auto& data : blocks.blocks) AppendPadded(tables[kBlocks], data.data, data.data ? data.length : 0);
}

// The tables first, then each page's block at the address it lands on, padded to four
// bytes, then the screen table: every page measured and written once, into a buffer that
// grows.
void CScreensList::BuildFirstGenerationPages() {
  BuildFirstGenerationTables();
  if (m_pFirstGeneration->built) return;
  std::vector<BYTE>& pages = m_pFirstGeneration->pages;
  pages.clear();
  for (const std::vector<BYTE>& table : m_pFirstGeneration->tables) pages.insert(pages.end(), table.begin(), table.end());
  std::vector<CScreenBase*> screens;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) screens.push_back(node->pItem);
  const std::vector<std::vector<CControlBase*>>& drawingOrders = m_pFirstGeneration->drawingOrders;
  std::vector<DWORD> screenTable;
  // A page is written at once into room for one half again as long as the page before (a
  // project's pages are much alike), and measured first only when it does not fit: measuring
  // walks every control's record once more.
  UINT room = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    CScreenBase* screen = screens[i];
    const std::vector<CControlBase*>& drawn = drawingOrders[i];
    // A page fetches its own controls only a few ahead: the next page's are asked for now,
    // so that its first controls are in by the time it starts.
    if (i + 1 < screens.size())
      for (CControlBase* next : drawingOrders[i + 1]) __builtin_prefetch(next);
    const UINT position = static_cast<UINT>(pages.size());
    const DWORD address = m_dwFirstGenerationBase + position;
    screenTable.push_back(address);
    screen->SetBlockAddress(address);
    pages.resize(position + room);
    int size = room ? screen->CompileFirstGeneration(pages.data() + position, room, drawn) : 0;
    if (size <= 0) {
      size = screen->CompileFirstGeneration(nullptr, 0, drawn);
      pages.resize(position + (size > 0 ? static_cast<UINT>(size) : 0));
      if (size > 0) screen->CompileFirstGeneration(pages.data() + position, static_cast<UINT>(size), drawn);
    }
    const UINT length = size > 0 ? static_cast<UINT>(size) : 0;
    pages.resize(position + length);
    pages.resize(position + Padded(length), 0);
    room = length + length / 2;
  }
  const std::size_t tableAt = pages.size();
  pages.resize(tableAt + 4 * (screenTable.size() + 1), 0);
  COMMON_EX::CByteWriter writer(pages.data() + tableAt, static_cast<UINT>(pages.size() - tableAt));
  for (DWORD address : screenTable) writer.WriteU32(address);
  writer.WriteU32(0);
  m_pFirstGeneration->built = true;
}

int CScreensList::CompileFirstGeneration(BYTE* out, UINT capacity) {
  BuildFirstGenerationPages();
  const std::vector<BYTE>& pages = m_pFirstGeneration->pages;
  const UINT total = static_cast<UINT>(pages.size());
  if (!out) return static_cast<int>(total);
  if (capacity < total) return 0;
  std::memcpy(out, pages.data(), total);
  m_pFirstGeneration.reset();
  return static_cast<int>(total);
}
