// The source side of a drag: data cached as global memory blocks by format, and the drag.
//
// Headless, a drag ends at once: where the drag hook says (tests, scripted runs), else where
// the cursor is. The window there, or its nearest ancestor with a registered COleDropTarget,
// is asked to take the data; with none the drag gives DROPEFFECT_NONE.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/WindowTypes.h"

using CLIPFORMAT = WORD;
using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;

struct FORMATETC;
using LPFORMATETC = FORMATETC*;
class COleDropSource;

class COleDataSource : public CCmdTarget {
 public:
  struct Cached {
    CLIPFORMAT format;
    HGLOBAL block;
  };

  COleDataSource() = default;
  ~COleDataSource() override;
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // The block belongs to the data source from now on (a block cached again under the same
  // format replaces and frees the previous one).
  void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc = nullptr);
  void Empty();
  DROPEFFECT DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT startRect = nullptr, COleDropSource* dropSource = nullptr);
  // Releases a data source made with new (its only reference).
  DWORD InternalRelease();

  const std::vector<Cached>& CachedData() const { return m_cached; }

 private:
  std::vector<Cached> m_cached;
};

namespace platform::ui {
// Answers where a drag ends: true with the screen point of the drop, false to cancel it.
using DragDropHook = std::function<bool(const COleDataSource& source, POINT& screenPoint)>;
// An empty function removes the hook; returns the previous one.
DragDropHook SetDragDropHook(DragDropHook hook);
}  // namespace platform::ui
