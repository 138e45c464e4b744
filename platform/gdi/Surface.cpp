/*
 * Holds 32-bit pixel images in memory that both direct code and Cairo write to. Create makes a
 * surface on a block taken from a shared, locked pool, and the destructor returns the block there.
 * Drawing runs between CreateCairo and FinishCairo, which keep Cairo's view and the raw pixels in
 * step. Cairo needs premultiplied alpha, so a straight surface gets no context until a
 * CPremultipliedScope has converted it for the scope's lifetime.
 */
#include "platform/gdi/Surface.h"

#include <cairo.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kLargestSide = 32767;

// Pixel blocks of dropped surfaces, kept for the next surface of the same size. Pages and
// pictures are made and dropped by the hundred in a compile, and memory fresh from the
// system costs a page fault per page on first touch; a kept block is warm. Only large blocks
// are kept (small ones come warm from the heap anyway), and only a few.
class CPixelBlocks {
 public:
  static constexpr std::size_t kSmallest = 256 * 1024;
  // With blocks of 4,000,000 bytes, eight fit under this limit and keeping a ninth drops one.
  static constexpr std::size_t kMostBytes = 32 * 1024 * 1024;

  std::unique_ptr<BYTE[]> Take(std::size_t size) {
    if (size >= kSmallest) {
      std::lock_guard<std::mutex> guard(m_lock);
      for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        // Only an exact size will do, since the block is later given back under its new owner's
        // size. Its old contents are left in place.
        if (m_blocks[i].first != size) continue;
        std::unique_ptr<BYTE[]> block = std::move(m_blocks[i].second);
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(i));
        m_bytes -= size;
        return block;
      }
    }
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size]);
  }

  // Keeps the block when it is large and there is room, the newest first out.
  void Give(std::size_t size, std::unique_ptr<BYTE[]> block) {
    if (!block || size < kSmallest || size > kMostBytes) return;
    std::lock_guard<std::mutex> guard(m_lock);
    // Blocks are appended at the back, so the front is the one kept longest. The size check above
    // guarantees that the new block fits once the list is empty.
    while (!m_blocks.empty() && m_bytes + size > kMostBytes) {
      m_bytes -= m_blocks.front().first;
      m_blocks.erase(m_blocks.begin());
    }
    m_blocks.emplace_back(size, std::move(block));
    m_bytes += size;
  }

 private:
  std::mutex m_lock;
  std::vector<std::pair<std::size_t, std::unique_ptr<BYTE[]>>> m_blocks;
  // The sum of the sizes in m_blocks; both change together under m_lock.
  std::size_t m_bytes = 0;
};

// Never destroyed: surfaces may outlive every other static.
CPixelBlocks& PixelBlocks() {
  static CPixelBlocks* blocks = new CPixelBlocks;
  return *blocks;
}

}  // namespace

std::shared_ptr<CSurface> CSurface::Create(int width, int height, AlphaForm form, bool bottomUp, bool cleared) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return nullptr;
  std::shared_ptr<CSurface> surface(new (std::nothrow) CSurface(width, height, form, bottomUp, cleared));
  // The constructor cannot return a failure, so it leaves one of these null and the half-made
  // surface is dropped here.
  if (!surface || !surface->m_bits || !surface->m_cairo) return nullptr;
  return surface;
}

CSurface::CSurface(int width, int height, AlphaForm form, bool bottomUp, bool cleared)
    : m_width(width), m_height(height), m_form(form), m_bottomUp(bottomUp) {
  m_bits = PixelBlocks().Take(ByteSize());
  if (!m_bits) return;
  // Without clearing, a recycled block still shows an earlier surface's pixels, so the caller must
  // write each pixel before reading it.
  if (cleared) Fill(form == AlphaForm::Opaque ? 0xFF000000u : 0u);
  m_cairo = cairo_image_surface_create_for_data(m_bits.get(), CAIRO_FORMAT_ARGB32, width, height, Stride());
  // Cairo reports failure through an error surface rather than a null pointer.
  if (cairo_surface_status(m_cairo) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(m_cairo);
    m_cairo = nullptr;
  }
}

CSurface::~CSurface() {
  // Cairo only borrows the pixel memory, so its surface must go before the block can pass to
  // another owner.
  if (m_cairo) cairo_surface_destroy(m_cairo);
  PixelBlocks().Give(ByteSize(), std::move(m_bits));
}

void CSurface::Fill(std::uint32_t pixel) {
  auto* words = reinterpret_cast<std::uint32_t*>(m_bits.get());
  std::fill(words, words + static_cast<std::size_t>(m_width) * m_height, pixel);
}

void CSurface::ForceOpaque(const RECT& rect) {
  int left = std::max<LONG>(rect.left, 0), right = std::min<LONG>(rect.right, m_width);
  int top = std::max<LONG>(rect.top, 0), bottom = std::min<LONG>(rect.bottom, m_height);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = Row(y);
    for (int x = left; x < right; ++x) row[x] |= 0xFF000000u;
  }
}

cairo_t* CSurface::CreateCairo() {
  if (m_form == AlphaForm::Straight || !m_cairo) return nullptr;
  // Pixels may have been written directly since Cairo last saw them; this makes it drop anything
  // it cached.
  cairo_surface_mark_dirty(m_cairo);
  cairo_t* context = cairo_create(m_cairo);
  if (m_bottomUp) {
    cairo_matrix_t flip;
    // Maps y to height - y: in a surface 100 high, the top row (y from 0 to 1) lands in memory row
    // 99.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, m_height);
    cairo_set_matrix(context, &flip);
  }
  return context;
}

void CSurface::FinishCairo(cairo_t* context) {
  if (!context) return;
  cairo_destroy(context);
  // Completes pending drawing so that direct reads of the pixels see it.
  cairo_surface_flush(m_cairo);
}

std::uint32_t PremultiplyPixel(std::uint32_t straight) {
  std::uint32_t alpha = straight >> 24;
  if (alpha == 0xFF) return straight;
  if (alpha == 0) return 0;
  // Adding 127 rounds to nearest: channel 200 at alpha 128 gives 25727 / 255 = 100.
  auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
  return (alpha << 24) | (scale((straight >> 16) & 0xFF) << 16) | (scale((straight >> 8) & 0xFF) << 8) |
         scale(straight & 0xFF);
}

std::uint32_t UnpremultiplyPixel(std::uint32_t premultiplied) {
  std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0xFF) return premultiplied;
  if (alpha == 0) return 0;
  // Channel 100 at alpha 128 gives 25564 / 128 = 199, not the 200 it may have come from, so a
  // round trip can lose a step. The cap stops a channel larger than its alpha from spilling into
  // its neighbour.
  auto scale = [alpha](std::uint32_t channel) { return std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha); };
  return (alpha << 24) | (scale((premultiplied >> 16) & 0xFF) << 16) | (scale((premultiplied >> 8) & 0xFF) << 8) |
         scale(premultiplied & 0xFF);
}

CPremultipliedScope::CPremultipliedScope(CSurface& surface) : m_surface(surface) {
  // For other forms m_original stays empty, which tells the destructor to do nothing.
  if (surface.m_form != AlphaForm::Straight) return;
  auto* words = reinterpret_cast<std::uint32_t*>(surface.m_bits.get());
  std::size_t count = static_cast<std::size_t>(surface.m_width) * surface.m_height;
  m_original.assign(words, words + count);
  for (std::size_t i = 0; i < count; ++i) words[i] = PremultiplyPixel(words[i]);
  surface.m_form = AlphaForm::Premultiplied;
}

CPremultipliedScope::~CPremultipliedScope() {
  if (m_original.empty()) return;
  cairo_surface_flush(m_surface.m_cairo);
  auto* words = reinterpret_cast<std::uint32_t*>(m_surface.m_bits.get());
  for (std::size_t i = 0; i < m_original.size(); ++i) {
    // Pixels still equal to what the constructor wrote get their exact straight value back,
    // avoiding rounding loss and keeping the colour of fully transparent ones; only changed pixels
    // are converted.
    bool untouched = words[i] == PremultiplyPixel(m_original[i]);
    words[i] = untouched ? m_original[i] : UnpremultiplyPixel(words[i]);
  }
  m_surface.m_form = AlphaForm::Straight;
}

}  // namespace platform
