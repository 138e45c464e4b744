// The pages' part of the download package: fonts, the screen table and each page for the
// package compile; the tables, page blocks and screen table of a first-generation image.
#include <cstring>
#include <memory>

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/CompileExImageMG.h"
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

template <typename Visit>
void ForEachControl(CScreensList& list, Visit&& visit) {
  for (int i = 0; i < list.GetScreenCount(); ++i) {
    for (auto* node = list.GetScreenAt(i)->GetControls().GetHead(); node; node = node->pNext) visit(node->pItem);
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
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) {
    if (fonts) node->pItem->RenderPackageBackground(m_pDevice->IsVertical(), static_cast<int>(m_pDevice->GetPixelOrder()));
    result += node->pItem->CompileScreen();
    CCompileExImageMG::GetInstance().RemoveAll();
  }
  // The surfaces kept from screen to screen are not held past the compile.
  CCompileExImageMG::GetInstance().KeptSurfaces().Clear();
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

  Set(kTexts, address);
  tagFirstGenerationData texts;
  ForEachControl(*this, [&](CControlBase* control) { control->AppendCompileData(tagFirstGenerationData::kTexts, texts); });
  for (const CString& text : texts.texts) AppendPadded(tables[kTexts], text.GetString(), text.GetLength() + 1u);
  address += static_cast<DWORD>(tables[kTexts].size());

  Set(kValues, address);
  tagFirstGenerationData values;
  ForEachControl(*this, [&](CControlBase* control) { control->AppendCompileData(tagFirstGenerationData::kValues, values); });
  for (DWORD value : values.values) {
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                           static_cast<BYTE>(value >> 24)};
    AppendPadded(tables[kValues], bytes, sizeof bytes);
  }
  address += static_cast<DWORD>(tables[kValues].size());

  Set(kPictures, address);
  ucGUIPicture pictures;
  ucGUIPicture::SetCurrentOffset(address - static_cast<DWORD>(CDefaultAttributes::GetInstance().GetDataAddress()));
  ForEachControl(*this, [&](CControlBase* control) { control->CompilePicture(&pictures); });
  block = nullptr;
  size = 0;
  pictures.WriteBlock(&block, &size);
  std::unique_ptr<BYTE[]> pictureBlock(block);
  AppendPadded(tables[kPictures], pictureBlock.get(), size);
  address += static_cast<DWORD>(tables[kPictures].size());

  Set(kBlocks, address);
  tagFirstGenerationData blocks;
  ForEachControl(*this, [&](CControlBase* control) { control->AppendCompileData(tagFirstGenerationData::kBlocks, blocks); });
  for (const auto& data : blocks.blocks) AppendPadded(tables[kBlocks], data.data, data.data ? data.length : 0);
}

int CScreensList::CompileFirstGeneration(BYTE* out, UINT capacity) {
  BuildFirstGenerationTables();
  UINT tablesSize = 0;
  for (const std::vector<BYTE>& table : m_pFirstGeneration->tables) tablesSize += static_cast<UINT>(table.size());
  UINT total = tablesSize + 4 * (static_cast<UINT>(m_screens.GetCount()) + 1);
  for (auto* node = m_screens.GetHead(); node; node = node->pNext)
    total += Padded(static_cast<UINT>(node->pItem->CompileFirstGeneration(nullptr, 0)));
  if (!out) return static_cast<int>(total);
  if (capacity < total) return 0;

  UINT position = 0;
  for (const std::vector<BYTE>& table : m_pFirstGeneration->tables) {
    if (!table.empty()) std::memcpy(out + position, table.data(), table.size());
    position += static_cast<UINT>(table.size());
  }
  std::vector<DWORD> screenTable;
  for (auto* node = m_screens.GetHead(); node; node = node->pNext) {
    const DWORD address = m_dwFirstGenerationBase + position;
    screenTable.push_back(address);
    node->pItem->SetBlockAddress(address);
    const int written = node->pItem->CompileFirstGeneration(out + position, total - position);
    position += static_cast<UINT>(written > 0 ? written : 0);
    position += PadToFourBytes(out + position, position);
  }
  COMMON_EX::CByteWriter writer(out + position, total - position);
  for (DWORD address : screenTable) writer.WriteU32(address);
  writer.WriteU32(0);
  m_pFirstGeneration.reset();
  return static_cast<int>(total);
}
