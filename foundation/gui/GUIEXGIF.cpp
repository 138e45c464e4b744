/*
 * Decodes a GIF from memory, reads its frame delays and steps through its frames as they come due.
 * The constructor leaves the image null when decoding fails; sizes are then 0 and drawing does
 * nothing. The current frame and the tick count of its selection belong together, and SelectFrame
 * updates both. Draw paints whichever frame is active in the image, so the owner advances first
 * and then redraws.
 */
#include "foundation/gui/GUIEXGIF.h"

#include <memory>

#include "foundation/common/ByteReader.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/Resources.h"
#include "platform/win/Stream.h"
#include "platform/win/SystemTime.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

CGUIEXGIF::CGUIEXGIF(const BYTE* bytes, int size) {
  // Gdiplus may go on reading from the stream while the image exists, so the stream is kept as a
  // member.
  m_pStream = CreateStreamFromMemory(bytes, size);
  if (!m_pStream) return;
  m_pImage = Image::FromStream(m_pStream);
  if (m_pImage->GetLastStatus() != Ok || m_pImage->GetWidth() == 0) {
    delete m_pImage;
    m_pImage = nullptr;
    return;
  }
  ReadFrameInfo();
}

std::unique_ptr<CGUIEXGIF> CGUIEXGIF::FromResource(UINT id) {
  const HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(id), "GIF");
  if (resource == nullptr) return nullptr;
  // Resource memory belongs to the module and is not freed here.
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
  const DWORD size = SizeofResource(nullptr, resource);
  if (bytes == nullptr || size == 0) return nullptr;
  return std::make_unique<CGUIEXGIF>(bytes, static_cast<int>(size));
}

CGUIEXGIF::~CGUIEXGIF() {
  // The image goes first because it may still use the stream.
  delete m_pImage;
  delete[] m_pDimensionIDs;
  ReleaseMemoryStream(m_pStream);
}

void CGUIEXGIF::ReadFrameInfo() {
  UINT dimensions = m_pImage->GetFrameDimensionsCount();
  if (dimensions == 0) return;
  m_pDimensionIDs = new GUID[dimensions];
  m_pImage->GetFrameDimensionsList(m_pDimensionIDs, dimensions);
  m_nFrameCount = m_pImage->GetFrameCount(&m_pDimensionIDs[0]);
  m_nCurrentFrame = 0;
  m_dwFrameShownAt = GetTickCount();
  // The size covers the item's header and its values together, so anything smaller than the header
  // means there are no delays.
  UINT bytes = m_pImage->GetPropertyItemSize(PropertyTagFrameDelay);
  if (bytes < sizeof(PropertyItem)) return;
  std::unique_ptr<BYTE[]> buffer(new BYTE[bytes]);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.get());
  if (m_pImage->GetPropertyItem(PropertyTagFrameDelay, bytes, item) != Ok || !item->value) return;
  // The value pointer leads into buffer, which must outlive the reader. The delays are 32-bit
  // numbers in a row, one for each frame.
  COMMON_EX::CByteReader reader(item->value, item->length);
  DWORD delay = 0;
  while (reader.ReadU32(delay)) m_frameDelays.push_back(delay);
  if (!m_frameDelays.empty()) m_nFrameDelay = m_frameDelays[0];
}

int CGUIEXGIF::GetWidth() const { return m_pImage ? static_cast<int>(m_pImage->GetWidth()) : 0; }
int CGUIEXGIF::GetHeight() const { return m_pImage ? static_cast<int>(m_pImage->GetHeight()) : 0; }

UINT CGUIEXGIF::GetDelayOfFrame(UINT index) const {
  return index < m_frameDelays.size() ? m_frameDelays[index] : m_nFrameDelay;
}

void CGUIEXGIF::SelectFrame(UINT index) {
  // An index past the end goes to the first frame; AdvanceWhenDue relies on this to loop after the
  // last one.
  if (index >= m_nFrameCount) index = 0;
  m_nCurrentFrame = index;
  m_dwFrameShownAt = GetTickCount();
  if (m_pImage && m_pDimensionIDs) m_pImage->SelectActiveFrame(&m_pDimensionIDs[0], index);
}

BOOL CGUIEXGIF::AdvanceWhenDue() {
  if (m_nFrameCount < 2) return FALSE;
  // Unsigned subtraction stays right when the tick count wraps: shown at 0xFFFFFFF0 and asked at
  // 0x10 gives 32 ms.
  const DWORD shownFor = GetTickCount() - m_dwFrameShownAt;
  // Hundredths of a second become milliseconds: a delay of 5 lasts 50 ms.
  if (shownFor < GetDelayOfFrame(m_nCurrentFrame) * 10u) return FALSE;
  SelectFrame(m_nCurrentFrame + 1);
  return TRUE;
}

void CGUIEXGIF::Draw(CDC* dc, int x, int y, int w, int h) {
  if (!m_pImage || !dc || !dc->GetSafeHdc()) return;
  Graphics graphics(dc->GetSafeHdc());
  graphics.DrawImage(m_pImage, x, y, w, h);
}

void CGUIEXGIF::DrawInRect(CDC* dc, const RECT* r) {
  if (!r) return;
  Draw(dc, r->left, r->top, r->right - r->left + 1, r->bottom - r->top + 1);
}

}  // namespace COM_GUI_EX
