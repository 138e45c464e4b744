/*
 * Saves repeated drawing by remembering what a surface looked like before and after it. Draw reads
 * the surface's pixels, looks for an entry with the same key and the same pixels, and either
 * writes the stored result back or runs the drawing and stores its outcome. DescriptionOf turns a
 * subject into a small number. Descriptions and drawings share one byte budget, and nothing is
 * dropped from it until Stop.
 */
#include "foundation/gui/DrawingMemo.h"

#include <cstring>

#include "foundation/common/ByteHash.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiObjects.h"

namespace COM_GUI_EX {

namespace {

HBITMAP BitmapOf(CGUIEXDC& surface) {
  CDC* dc = surface.GetDC();
  return dc ? static_cast<HBITMAP>(GetCurrentObject(dc->GetSafeHdc(), OBJ_BITMAP)) : nullptr;
}

// A surface's pixels are kept as its width, height and bits per pixel, then its bits as
// GetBitmapBits gives them: two surfaces whose shapes differ never read as the same. Only
// 32-bit surfaces are read: a monochrome one's bits tell white pixels from the rest and no more.
constexpr std::size_t kShapeBytes = 12;

bool ReadPixels(HBITMAP bitmap, std::vector<BYTE>& out) {
  BITMAP info{};
  if (!bitmap || GetObject(bitmap, sizeof(BITMAP), &info) != sizeof(BITMAP) || info.bmBitsPixel != 32) return false;
  const LONG bits = GetBitmapBits(bitmap, 0, nullptr);
  if (bits <= 0) return false;
  out.resize(kShapeBytes + static_cast<std::size_t>(bits));
  const INT shape[3] = {info.bmWidth, info.bmHeight, info.bmBitsPixel};
  std::memcpy(out.data(), shape, kShapeBytes);
  return GetBitmapBits(bitmap, bits, out.data() + kShapeBytes) == bits;
}

// SetBitmapBits writes pixels opaque: a drawing is kept only when writing its pixels back
// gives the very bytes it left.
bool WritesBackAlike(const std::vector<BYTE>& pixels) {
  // Steps through the fourth byte of each pixel, the one beside the three colours. With 12 shape
  // bytes in front, the first is at index 15, then 19, 23 and so on.
  for (std::size_t i = kShapeBytes + 3; i < pixels.size(); i += 4)
    if (pixels[i] != 0xFF) return false;
  return true;
}

}  // namespace

CDrawingMemo::CDrawingMemo() = default;
CDrawingMemo::~CDrawingMemo() = default;

void CDrawingMemo::Stop() {
  m_bOn = false;
  m_subjects.clear();
  m_descriptions.clear();
  m_drawings.clear();
  // Assigning an empty vector releases the buffer, which clear() would keep.
  m_before = std::vector<BYTE>();
  m_description = std::vector<BYTE>();
  m_nBytes = 0;
  m_nRecalled = 0;
  m_nDrawn = 0;
}

std::uint32_t CDrawingMemo::DescriptionOf(const void* subject, const Describe& describe) {
  if (!m_bOn) return 0;
  // Subjects are known by address alone, so one must not change, or have its address reused, while
  // the memo is on. A 0 is remembered too, and describe is not asked again.
  if (const auto known = m_subjects.find(subject); known != m_subjects.end()) return known->second;
  m_description.clear();
  std::uint32_t number = 0;
  if (describe(m_description)) {
    std::string bytes(reinterpret_cast<const char*>(m_description.data()), m_description.size());
    if (const auto equal = m_descriptions.find(bytes); equal != m_descriptions.end()) {
      number = equal->second;
    } else if (m_nBytes + bytes.size() <= kMostBytes) {
      // Numbers start at 1, which leaves 0 to mean that there is no description: the memo is off,
      // describe declined or the budget is full.
      number = static_cast<std::uint32_t>(m_descriptions.size() + 1);
      m_nBytes += bytes.size();
      m_descriptions.emplace(std::move(bytes), number);
    }
  }
  m_subjects.emplace(subject, number);
  return number;
}

const CDrawingMemo::tagDrawing* CDrawingMemo::Find(std::size_t hash, const std::vector<BYTE>& key) const {
  const auto range = m_drawings.equal_range(hash);
  for (auto at = range.first; at != range.second; ++at) {
    // The hash merely narrows the search. Comparing the key and all the pixels keeps two drawings
    // with equal hashes apart.
    const tagDrawing& drawing = at->second;
    if (drawing.size == m_before.size() && drawing.key == key &&
        std::memcmp(drawing.before.get(), m_before.data(), m_before.size()) == 0)
      return &drawing;
  }
  return nullptr;
}

// The key must cover everything besides the existing pixels that affects the result, because a
// recalled drawing never runs draw. Nor may draw use this memo's Draw itself, since m_before is
// still needed afterwards.
void CDrawingMemo::Draw(CGUIEXDC& surface, const std::vector<BYTE>& key, const std::function<void()>& draw) {
  const HBITMAP bitmap = m_bOn ? BitmapOf(surface) : nullptr;
  if (!bitmap || !ReadPixels(bitmap, m_before)) {
    draw();
    return;
  }
  const std::size_t hash = COMMON_EX::HashBytes(m_before.data(), m_before.size(), COMMON_EX::HashBytes(key.data(), key.size()));
  if (const tagDrawing* drawing = Find(hash, key)) {
    const LONG bits = static_cast<LONG>(m_before.size() - kShapeBytes);
    if (SetBitmapBits(bitmap, static_cast<DWORD>(bits), drawing->after.get() + kShapeBytes) == bits) {
      ++m_nRecalled;
      return;
    }
  }
  draw();
  ++m_nDrawn;
  // Two pixel copies and the key: a 100 by 50 surface has 20000 bytes of bits, so it costs 2 *
  // 20012 plus the key.
  const std::size_t bytes = 2 * m_before.size() + key.size();
  if (m_nBytes + bytes > kMostBytes) return;
  std::vector<BYTE> after;
  if (!ReadPixels(bitmap, after) || after.size() != m_before.size() || !WritesBackAlike(after)) return;
  tagDrawing drawing;
  drawing.key = key;
  drawing.size = m_before.size();
  drawing.before.reset(new BYTE[drawing.size]);
  std::memcpy(drawing.before.get(), m_before.data(), drawing.size);
  drawing.after.reset(new BYTE[drawing.size]);
  std::memcpy(drawing.after.get(), after.data(), drawing.size);
  m_drawings.emplace(hash, std::move(drawing));
  m_nBytes += bytes;
}

}  // namespace COM_GUI_EX
