/*
 * Lends out drawing surfaces and takes them back for reuse. Take moves a match out of m_kept, so a
 * lent surface belongs to its caller alone until Give hands it back. One mutex guards the list and
 * its byte total, which change together; restarting and creating surfaces happen outside it.
 */
#include "foundation/gui/SurfacePool.h"

#include "platform/gdi/GdiObjects.h"

namespace COM_GUI_EX {

namespace {

// What CreateCompatibleBitmap gives for the reference: a memory DC made from nothing holds a
// monochrome bitmap.
int DepthFrom(CDC* reference) { return reference ? ::GetDeviceCaps(reference->GetSafeHdc(), BITSPIXEL) : 1; }

// Counts four bytes a pixel whatever the depth: 100 x 50 gives 20000.
std::size_t BytesOf(const CGUIEXDC& surface) {
  const CSize size = surface.GetSize();
  return static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 4;
}

}  // namespace

std::unique_ptr<CGUIEXDC> CSurfacePool::Take(CDC* reference, int width, int height, CGUIEXDC::Start start) {
  const int depth = DepthFrom(reference);
  std::unique_ptr<CGUIEXDC> surface;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Searches from the most recently given; testing before the decrement keeps the unsigned index
    // from wrapping at 0.
    for (std::size_t i = m_kept.size(); i-- > 0;) {
      tagKept& kept = m_kept[i];
      const CSize size = kept.surface->GetSize();
      if (size.cx != width || size.cy != height || kept.bitsPerPixel != depth) continue;
      surface = std::move(kept.surface);
      m_nBytes -= kept.bytes;
      m_kept.erase(m_kept.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (surface) {
    // Cleared first: clearing leaves the DC's back colour changed, the restart puts it back.
    if (start == CGUIEXDC::Start::kBlack) surface->Clear(RGB(0, 0, 0));
    if (surface->Restart()) return surface;
  }
  // Also reached when a kept surface would not restart; the assignment then destroys that one.
  surface = std::make_unique<CGUIEXDC>(reference, width, height, start);
  return surface->GetDC() ? std::move(surface) : nullptr;
}

void CSurfacePool::Give(std::unique_ptr<CGUIEXDC> surface) {
  if (!surface || !surface->GetDC()) return;
  const std::size_t bytes = BytesOf(*surface);
  // Such a surface could not fit even in an empty pool, and making room would throw out everything
  // else. 3000 x 2000 pixels (24,000,000 bytes) still fit.
  if (bytes > kMostBytes) return;
  const int depth = surface->GetBitsPerPixel();
  std::vector<tagKept> dropped;  // deleted outside the lock
  std::lock_guard<std::mutex> guard(m_lock);
  while (!m_kept.empty() && (m_kept.size() >= kMostSurfaces || m_nBytes + bytes > kMostBytes)) {
    m_nBytes -= m_kept.front().bytes;
    dropped.push_back(std::move(m_kept.front()));
    m_kept.erase(m_kept.begin());
  }
  m_kept.push_back({std::move(surface), depth, bytes});
  m_nBytes += bytes;
}

void CSurfacePool::Clear() {
  // Declared before the guard and so destroyed after it: the surfaces are freed once the lock is
  // released.
  std::vector<tagKept> dropped;
  std::lock_guard<std::mutex> guard(m_lock);
  dropped.swap(m_kept);
  m_nBytes = 0;
}

std::size_t CSurfacePool::GetCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_kept.size();
}

}  // namespace COM_GUI_EX
