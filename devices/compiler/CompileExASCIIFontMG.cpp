/*
 * Renders the glyphs a project's controls need, one node per face and size, on background threads,
 * and numbers the fonts in use. Controls register first: a full set starts rendering at once,
 * while digit sets wait for StartPendingThreads. A render measures the cell, draws, stores the
 * bytes under the node's lock and then raises the finished counter, which the waiting calls watch
 * for progress. AssignFontIndexes comes before GetFontLayout, which returns the index given there.
 */
#include "devices/compiler/CompileExASCIIFontMG.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <semaphore>
#include <string>
#include <thread>

#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/KernelObject.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

// The order is the order of the glyphs in the rendered bytes: 'A' is glyph 10, '-' is 16 and '/'
// is 20. Changing it moves every glyph after the change.
constexpr char kDigitSet[] = "0123456789ABCDEF-.*:/";
// Every font is measured with this text, whichever set it renders, so a node keeps the same cell
// when it grows from digits to the full set.
constexpr char kMeasureSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kSurfaceWidth = 800;
constexpr int kSurfaceHeight = 500;
using basic_colours::kWhite;
using basic_colours::kBlack;

// The sets nest: the digits, then '%', then the characters whose codes run on from kPercentGlyphs.
// A larger set therefore keeps each glyph of a smaller one at the same place.
std::string GlyphString(int count) {
  std::string glyphs = kDigitSet;
  if (count >= CCompileExASCIIFontMG::kPercentGlyphs) glyphs += '%';
  if (count == CCompileExASCIIFontMG::kFullGlyphs)
    for (int code = CCompileExASCIIFontMG::kPercentGlyphs; code < CCompileExASCIIFontMG::kFullGlyphs; ++code)
      glyphs += static_cast<char>(code);
  return glyphs;
}

// A control attribute's value by name, in any of its groups; 0 when the control has none.
int AttributeValue(CControlBase* control, LPCSTR name) {
  CAttrList* groups[] = {control->GetHideAttributes(),   control->GetLayoutAttributes(),
                         control->GetDisplayAttributes(), control->GetCustomAttributes(),
                         control->GetDataAttributes(),    control->GetOtherAttributes()};
  // The groups are asked in the order above, so a name found in two of them is read from the
  // earlier.
  for (CAttrList* group : groups) {
    CAttributeBase* attribute = group ? group->FindAttribute(name) : nullptr;
    if (attribute) return attribute->ToInt();
  }
  return 0;
}

bool TypeIn(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

// The glyph set a control needs: 0 none, else the glyph count.
int GlyphSetOf(CControlBase* control) {
  const int type = control->GetType();
  if (TypeIn(type, {13, 14, 34}))
    return AttributeValue(control, "Inside Font") > 8 ? CCompileExASCIIFontMG::kDigitGlyphs : 0;
  if (TypeIn(type, {15, 26, 28})) {
    // 1 asks for the digits with '%', 2 for the digits alone, and any other value needs no
    // rendered font.
    const int display = AttributeValue(control, "Progress Display");
    if (display == 1) return CCompileExASCIIFontMG::kPercentGlyphs;
    return display == 2 ? CCompileExASCIIFontMG::kDigitGlyphs : 0;
  }
  if (type == 19) {
    const int insideFont = AttributeValue(control, "Inside Font");
    // With display type 0 any non-zero inside font needs the full set; the other display types
    // follow the same "above 8" rule as types 13, 14 and 34.
    if (AttributeValue(control, "Display Type") == 0) return insideFont != 0 ? CCompileExASCIIFontMG::kFullGlyphs : 0;
    return insideFont > 8 ? CCompileExASCIIFontMG::kDigitGlyphs : 0;
  }
  if (TypeIn(type, {21, 22, 23, 24, 33, 36})) return CCompileExASCIIFontMG::kDigitGlyphs;
  return 0;
}

CString FaceOf(CControlBase* control) { return CFontNameDspF::GetInstance()->GetFontName(control->GetFontNameIndex()); }

// Glyph bytes go into the package, so they must not depend on this PC's UI scale.
float SizeOf(CControlBase* control) {
  return static_cast<float>(CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 0));
}

}  // namespace

// --- nodes ---

CCompileExASCIIFontMG::CompileFontMGNode::CompileFontMGNode(CCompileExASCIIFontMG* owner, LPCSTR face, float size,
                                                            int digitsOnly, int percent)
    : m_strFace(face ? face : ""), m_fSize(size), m_bDigitsOnly(digitsOnly), m_bPercent(percent), m_pOwner(owner) {}

CCompileExASCIIFontMG::CompileFontMGNode::~CompileFontMGNode() {
  // The thread writes into this node and reports to its owner, so it must have ended before the
  // buffer goes. The flag is tested only between the steps of RenderWith: a drawing call already
  // begun runs to its end, and this wait lasts as long.
  if (m_hThread) {
    m_bAbort.store(1);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
  }
  delete[] m_pData;
}

int CCompileExASCIIFontMG::CompileFontMGNode::GetWantedGlyphCount() const {
  // The percent mark does not matter for a full set, which contains '%' anyway.
  if (!m_bDigitsOnly) return kFullGlyphs;
  return m_bPercent ? kPercentGlyphs : kDigitGlyphs;
}

// Width and height are read under one lock, so a caller cannot get the width of one measurement
// with the height of another.
void CCompileExASCIIFontMG::CompileFontMGNode::GetCell(int& width, int& height) {
  COMMON_EX::CCSLockScope lock(m_lock);
  width = m_nCellWidth;
  height = m_nCellHeight;
}

void CCompileExASCIIFontMG::CompileFontMGNode::SetCell(int width, int height) {
  COMMON_EX::CCSLockScope lock(m_lock);
  m_nCellWidth = width;
  m_nCellHeight = height;
}

namespace {

// A project can ask for a couple of hundred fonts at once. Rendering them all side by side only
// shares the processor out so that none finishes until the end, which starves the compile's
// progress check on a small machine; as many run at once as there are processors, the rest queue.
std::counting_semaphore<>& RenderSlots() {
  // hardware_concurrency may return 0 when the count is unknown; with no slots every render would
  // wait for ever, hence the minimum of 2.
  static std::counting_semaphore<> slots(std::max<std::ptrdiff_t>(2, std::thread::hardware_concurrency()));
  return slots;
}

}  // namespace

DWORD CCompileExASCIIFontMG::CompileFontMGNode::RenderThreadMain(LPVOID parameter) {
  auto* node = static_cast<CompileFontMGNode*>(parameter);
  RenderSlots().acquire();
  node->m_pOwner->RenderFont(node);
  RenderSlots().release();
  // Set after the glyphs are stored, and with release order, so a thread that sees the flag
  // through an acquire load sees the glyphs too. The counter follows last: once it includes this
  // render, the node already reads as done.
  node->m_bDone.store(1, std::memory_order_release);
  node->m_pOwner->ThreadFinished();
  return 0;
}

void CCompileExASCIIFontMG::CompileFontMGNode::Render() {
  CDC desktop;
  desktop.Attach(::GetDC(nullptr));
  {
    // The inner block destroys the surface while the screen DC it was made from is still held.
    COM_GUI_EX::CGUIEXDC surface(&desktop, kSurfaceWidth, kSurfaceHeight);
    RenderWith(surface);
  }
  ::ReleaseDC(nullptr, desktop.Detach());
}

void CCompileExASCIIFontMG::CompileFontMGNode::RenderWith(COM_GUI_EX::CGUIEXDC& surface) {
  surface.Clear(kWhite);
  surface.SetBrushColor(kBlack);
  surface.SetFontF(m_strFace, m_fSize, 0);

  int width = 0, height = 0;
  GetCell(width, height);
  // A cell that GetCharCellSize or an earlier render has measured is used again, so the editor and
  // the package agree on the size. Only a missing one is measured here.
  if ((width <= 0 || height <= 0) && !m_bAbort.load()) {
    width = height = 0;
    surface.MeasureText(kMeasureSet, &width, &height, true);
    SetCell(width, height);
  }
  // Read without the lock: EnsureRendered sets this count before it starts the thread and changes
  // it only after that thread has ended.
  const std::string glyphs = GlyphString(m_nRenderingCount);
  // On a stop request or without a usable cell nothing is stored, and glyphs from an earlier
  // render stay in place.
  if (m_bAbort.load() || width <= 0 || height <= 0) return;

  BYTE* data = nullptr;
  int size = 0;
  surface.RenderGlyphs(glyphs.c_str(), width, height, &data, &size, true);
  // The slow drawing is done outside the lock; only the exchange of the buffer and its header is
  // inside, so readers never see new sizes with old bytes.
  COMMON_EX::CCSLockScope lock(m_lock);
  delete[] m_pData;
  m_pData = data;
  // A failed render clears the header as well, since the old glyphs it described have just been
  // deleted.
  if (!data) {
    m_wMagic = 0;
    m_dwDataLength = 0;
    m_wGlyphCount = 0;
    return;
  }
  m_wMagic = kMagic;
  m_nGlyphWidth = static_cast<BYTE>(width);
  m_nGlyphHeight = static_cast<BYTE>(height);
  // Each row is padded to whole bytes: a cell 12 wide and 20 high takes 11 / 8 + 1 = 2 bytes a row
  // and 40 bytes a glyph.
  m_wBytesPerGlyph = static_cast<WORD>(height * ((width - 1) / 8 + 1));
  m_wGlyphCount = static_cast<WORD>(glyphs.size());
  m_dwDataLength = static_cast<DWORD>(size);
}

// --- the manager ---

CCompileExASCIIFontMG::~CCompileExASCIIFontMG() { m_nodes.DeleteAll(); }

CCompileExASCIIFontMG& CCompileExASCIIFontMG::GetInstance() {
  static CCompileExASCIIFontMG instance;
  return instance;
}

void CCompileExASCIIFontMG::RegisterControlFont(CControlBase* control, int used) {
  if (!control) return;
  const int glyphs = GlyphSetOf(control);
  if (!glyphs) return;
  const CString face = FaceOf(control);
  // A set with '%' still counts as digits only; the last argument tells the two apart.
  FindOrAddFont(face, SizeOf(control), glyphs != kFullGlyphs, used, glyphs == kPercentGlyphs);
}

CCompileExASCIIFontMG::CompileFontMGNode* CCompileExASCIIFontMG::FindFont(LPCSTR face, float size) const {
  const char* wanted = face ? face : "";
  for (auto* slot = m_nodes.GetHead(); slot; slot = slot->pNext) {
    CompileFontMGNode* node = slot->pItem;
    // Sizes are floats, so they match within kSameSize; the face must match exactly, including
    // case.
    if (std::strcmp(node->m_strFace, wanted) == 0 && std::fabs(node->m_fSize - size) < kSameSize) return node;
  }
  return nullptr;
}

CCompileExASCIIFontMG::CompileFontMGNode* CCompileExASCIIFontMG::FindOrAddFont(LPCSTR face, float size,
                                                                              int digitsOnly, int used, int percent) {
  CompileFontMGNode* node = FindFont(face, size);
  if (node) {
    if (used) node->m_bUsed = 1;
    // A node that has the full set serves every request, so it never goes back to digits.
    if (!node->m_bDigitsOnly) return node;
    if (digitsOnly) {
      // Only marked here. If the digits were rendered already, the next StartPendingThreads finds
      // that the count no longer fits and renders a used node again.
      if (percent) node->m_bPercent = 1;
      return node;
    }
    node->m_bDigitsOnly = 0;
  } else {
    auto owned = std::make_unique<CompileFontMGNode>(this, face, size, digitsOnly, percent);
    owned->m_bUsed = used ? 1 : 0;
    // The plain pointer is taken first, because the list takes the node over in the next step.
    node = owned.get();
    if (!m_nodes.AdoptTail(owned)) return nullptr;
    // Digit nodes start together once every control has registered, so percent requests
    // are in before they render.
    if (digitsOnly) return node;
  }
  EnsureRendered(node);
  return node;
}

void CCompileExASCIIFontMG::RenderFont(CompileFontMGNode* node) { node->Render(); }

void CCompileExASCIIFontMG::EnsureRendered(CompileFontMGNode* node) {
  const int wanted = node->GetWantedGlyphCount();
  if (node->m_hThread) {
    // The handle stays open after the thread has ended, so handle and count together show that
    // this set is rendered or on its way, and a repeated call does nothing.
    if (node->m_nRenderingCount == wanted) return;
    // Rendered (or rendering) a smaller set: finish that, then render the set it has now.
    // A render that does not end keeps the node: a second thread must not write into it, and
    // the unfinished one makes the compile's wait fail.
    if (WaitForSingleObject(node->m_hThread, m_dwStallMs) != WAIT_OBJECT_0) return;
    CloseHandle(node->m_hThread);
    node->m_hThread = nullptr;
  }
  node->m_nRenderingCount = wanted;
  // The flag is cleared and the start counted before the thread exists. Otherwise a fast thread
  // could finish first: its flag would be wiped, and the finished count would run ahead of the
  // started one.
  node->m_bDone.store(0);
  {
    COMMON_EX::CCSLockScope lock(m_counterLock);
    ++m_nStarted;
  }
  node->m_hThread = CreateThread(nullptr, 0, CompileFontMGNode::RenderThreadMain, node, 0, nullptr);
  if (!node->m_hThread) {
    // No thread to render it: the node counts as finished, with no glyphs.
    node->m_bDone.store(1);
    ThreadFinished();
  }
}

void CCompileExASCIIFontMG::ThreadFinished() {
  COMMON_EX::CCSLockScope lock(m_counterLock);
  ++m_nFinished;
}

int CCompileExASCIIFontMG::GetCharCellSize(COM_GUI_EX::CGUIEXDC* surface, LPCSTR face, float size, int digitsOnly,
                                           int* width, int* height) {
  // Passing 0 for used means that measuring alone does not mark a font for the package. A new
  // digit node stays unrendered, while a full one starts its thread at once.
  CompileFontMGNode* node = FindOrAddFont(face, size, digitsOnly, 0, 0);
  if (!node) return 0;
  int w = 0, h = 0;
  node->GetCell(w, h);
  // The render thread may not have measured yet, so the caller's surface measures the same text
  // and shares the result with the render through SetCell.
  if ((w <= 0 || h <= 0) && surface) {
    w = h = 0;
    surface->SetFontF(face, size, 0);
    surface->MeasureText(kMeasureSet, &w, &h, true);
    if (w > 0 && h > 0) node->SetCell(w, h);
  }
  if (width) *width = w;
  if (height) *height = h;
  return w > 0 && h > 0 ? 1 : 0;
}

void CCompileExASCIIFontMG::ClearUsedMarks() {
  // The nodes and their glyphs stay, so a font that is registered again with the same set needs no
  // new render.
  for (auto* slot = m_nodes.GetHead(); slot; slot = slot->pNext) slot->pItem->m_bUsed = 0;
}

void CCompileExASCIIFontMG::StartPendingThreads() {
  for (auto* slot = m_nodes.GetHead(); slot; slot = slot->pNext)
    if (slot->pItem->m_bUsed) EnsureRendered(slot->pItem);
}

int CCompileExASCIIFontMG::AllThreadsDone() {
  COMMON_EX::CCSLockScope lock(m_counterLock);
  // Both counters are read under the lock that guards their changes. With nothing started they are
  // equal, which counts as done.
  return m_nFinished == m_nStarted ? 1 : 0;
}

int CCompileExASCIIFontMG::FinishedCount() {
  COMMON_EX::CCSLockScope lock(m_counterLock);
  return m_nFinished;
}

// Renders of many fonts at once can each take long on a busy machine, so the limit runs from
// the last render that ended, not from the start of the wait.
template <typename Done>
bool CCompileExASCIIFontMG::WaitWhileRendering(Done done) {
  int finished = FinishedCount();
  // Nothing ended since the last wait gave up: every wait on these renders would give up too.
  if (finished == m_nStalledAt) return done();
  ULONGLONG progressAt = GetTickCount64();
  while (!done()) {
    const int now = FinishedCount();
    if (now != finished) {
      finished = now;
      progressAt = GetTickCount64();
    } else if (GetTickCount64() - progressAt >= m_dwStallMs) {
      m_nStalledAt = finished;
      return false;
    }
    Sleep(1);
  }
  return true;
}

int CCompileExASCIIFontMG::WaitForThreads() {
  return WaitWhileRendering([this] { return AllThreadsDone() != 0; }) ? 1 : 0;
}

int CCompileExASCIIFontMG::AssignFontIndexes() {
  int used = 0;
  // Used fonts get consecutive indexes in list order; an unused node keeps whatever index it had.
  for (auto* slot = m_nodes.GetHead(); slot; slot = slot->pNext)
    if (slot->pItem->m_bUsed) slot->pItem->m_nFontIndex = kFirstFontIndex + used++;
  m_nNumbered = used;
  // Both limits are compared with the next free index, not the last one given: with a first index
  // of 10 and 5 fonts, 10 to 14 are given and 15 is compared.
  if (kFirstFontIndex + used > kLastOldFirmwareIndex) CDefaultAttributes::GetInstance().RaiseRequiredFirmware(212, 7);
  return kFirstFontIndex + used <= kLastFontIndex ? 1 : 0;
}

int CCompileExASCIIFontMG::CountFonts(int usedOnly) {
  if (!usedOnly) return m_nodes.GetCount();
  int count = 0;
  for (auto* slot = m_nodes.GetHead(); slot; slot = slot->pNext)
    if (slot->pItem->m_bUsed) ++count;
  return count;
}

// The walk uses the list's own cursor, so only one can run at a time. The other loops here follow
// pNext and do not disturb it.
void CCompileExASCIIFontMG::ResetIterator() { m_nodes.MoveFirst(); }

int CCompileExASCIIFontMG::NextFont(CompileFontMGNode** node) {
  CompileFontMGNode* next = m_nodes.GetNext();
  if (node) *node = next;
  return next ? 1 : 0;
}

CCompileExASCIIFontMG::CompileFontMGNode* CCompileExASCIIFontMG::FindControlFont(CControlBase* control) const {
  if (!control) return nullptr;
  // Face and size are derived just as in RegisterControlFont, so this finds the node made there
  // unless the control's font has changed since.
  const CString face = FaceOf(control);
  return FindFont(face, SizeOf(control));
}

int CCompileExASCIIFontMG::GetFontLayout(CControlBase* control, int count, int* x, int* y, int* width, int half) {
  CompileFontMGNode* node = FindControlFont(control);
  // A node that was only measured for the editor has no render thread to wait for.
  if (!node || !node->IsStarted()) return -1;
  // Waits for this node alone, but any other render that ends extends the time allowed.
  if (!WaitWhileRendering([node] { return node->IsDone() != 0; })) return -1;
  if (count > 0) {
    COMMON_EX::CCSLockScope lock(node->m_lock);
    const int glyphWidth = node->m_nGlyphWidth;
    // Half takes off half a glyph: 5 glyphs of width 12 give 60 - 6 = 54, and in a control 100
    // wide x becomes (100 - 54 - 1) / 2 = 22. Text wider than the control gives a negative x.
    const int textWidth = count * glyphWidth - (half ? glyphWidth / 2 : 0);
    if (y) *y = (control->GetHeight() - node->m_nGlyphHeight - 1) / 2;
    if (x) *x = (control->GetWidth() - textWidth - 1) / 2;
    if (width) *width = textWidth;
  }
  return node->m_nFontIndex;
}

// Unlike GetFontLayout this does not wait, so the height is that of the last render stored; wait
// for the threads before relying on it.
int CCompileExASCIIFontMG::GetFontHeight(CControlBase* control) {
  CompileFontMGNode* node = FindControlFont(control);
  if (!node) return 0;
  COMMON_EX::CCSLockScope lock(node->m_lock);
  return node->m_nGlyphHeight;
}
