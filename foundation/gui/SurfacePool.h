// Surfaces kept for the next drawing of the same size. A compile draws every control of every
// page through surfaces of its own, and making one (a DC, a bitmap and their handles) costs
// more than most controls' drawing; a kept one is restarted instead (CGUIEXDC::Restart).
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/gui/GUIEXDC.h"

namespace COM_GUI_EX {

class CSurfacePool {
 public:
  // The pool keeps at most this many surfaces and this many bytes of pixels.
  static constexpr std::size_t kMostSurfaces = 128;
  static constexpr std::size_t kMostBytes = 24u * 1024 * 1024;

  CSurfacePool() = default;
  CSurfacePool(const CSurfacePool&) = delete;
  CSurfacePool& operator=(const CSurfacePool&) = delete;

  // A surface of the size, of the colour depth a new one made from `reference` has, starting
  // as a new one would: a kept one restarted, else a new one. Null when none can be made.
  std::unique_ptr<CGUIEXDC> Take(CDC* reference, int width, int height,
                                 CGUIEXDC::Start start = CGUIEXDC::Start::kBlack);
  // Keeps the surface for a later Take; the longest kept ones make room.
  void Give(std::unique_ptr<CGUIEXDC> surface);
  void Clear();
  std::size_t GetCount() const;

 private:
  struct tagKept {
    std::unique_ptr<CGUIEXDC> surface;
    int bitsPerPixel;
    std::size_t bytes;
  };
  mutable std::mutex m_lock;
  std::vector<tagKept> m_kept;  // the most recently given last
  std::size_t m_nBytes = 0;
};

}  // namespace COM_GUI_EX
