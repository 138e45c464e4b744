#include "platform/ui/Render.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfacePng.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/PeerWindows.h"
#include "platform/win/Geometry.h"
#include "platform/win/LastError.h"

namespace {

using platform::CSurface;

std::shared_ptr<CSurface> CopyOf(const CSurface& source) {
  std::shared_ptr<CSurface> copy = CSurface::Create(source.Width(), source.Height());
  if (!copy) return nullptr;
  for (int y = 0; y < source.Height(); ++y)
    std::memcpy(copy->Row(y), source.Row(y), static_cast<std::size_t>(source.Stride()));
  return copy;
}

// Copies `source` to (x, y) of `target`, inside `clip` (target coordinates).
void Compose(CSurface& target, const CSurface& source, int x, int y, const RECT& clip) {
  const int left = std::max<int>(x, clip.left);
  const int top = std::max<int>(y, clip.top);
  const int right = std::min<int>({x + source.Width(), static_cast<int>(clip.right), target.Width()});
  const int bottom = std::min<int>({y + source.Height(), static_cast<int>(clip.bottom), target.Height()});
  if (left < 0 || top < 0 || left >= right || top >= bottom) return;
  for (int row = top; row < bottom; ++row)
    std::memcpy(target.Row(row) + left, source.Row(row - y) + (left - x), static_cast<std::size_t>(right - left) * 4);
}

void Repaint(HWND hwnd) {
  SendMessageA(hwnd, WM_NCPAINT, 1, 0);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
  SendMessageA(hwnd, WM_PAINT, 0, 0);
}

// Windows that let the mouse through (group boxes) only frame their siblings: drawn on the
// desktop platform straight onto the screen, here they go beneath the others.
bool IsTransparent(HWND hwnd) {
  if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) return true;
  RECT place{};
  GetWindowRect(hwnd, &place);
  const LPARAM centre = MAKELPARAM(static_cast<WORD>((place.left + place.right) / 2), static_cast<WORD>((place.top + place.bottom) / 2));
  return SendMessageA(hwnd, WM_NCHITTEST, 0, centre) == HTTRANSPARENT;
}

// Children in the order they paint: from the top of the z-order down, as on the desktop
// platform, so that of two overlapping siblings the lower (later-made) one shows; the ones
// that let the mouse through first of all.
std::vector<HWND> ChildrenInPaintOrder(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  std::stable_partition(children.begin(), children.end(), IsTransparent);
  return children;
}

struct ComposedChild {
  std::shared_ptr<CSurface> picture;
  RECT place{};
  bool transparent = false;
};

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Pixels of a picture as they were, and where they go back.
struct KeptArea {
  std::shared_ptr<CSurface> pixels;
  RECT place{};
};

// The part of `area` inside `clip` and inside the picture, copied out of `picture`.
KeptArea Keep(const CSurface& picture, const RECT& area, const RECT& clip) {
  KeptArea kept;
  kept.place = RECT{std::max<LONG>({area.left, clip.left, 0}), std::max<LONG>({area.top, clip.top, 0}),
                    std::min<LONG>({area.right, clip.right, static_cast<LONG>(picture.Width())}),
                    std::min<LONG>({area.bottom, clip.bottom, static_cast<LONG>(picture.Height())})};
  const int width = static_cast<int>(kept.place.right - kept.place.left);
  const int height = static_cast<int>(kept.place.bottom - kept.place.top);
  if (width <= 0 || height <= 0) return kept;
  kept.pixels = CSurface::Create(width, height);
  if (!kept.pixels) return kept;
  for (int row = 0; row < height; ++row)
    std::memcpy(kept.pixels->Row(row), picture.Row(static_cast<int>(kept.place.top) + row) + kept.place.left,
                static_cast<std::size_t>(width) * 4);
  return kept;
}

RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

std::shared_ptr<CSurface> RenderTree(HWND hwnd, bool repaint) {
  if (repaint) Repaint(hwnd);
  const std::shared_ptr<CSurface> own = platform::ui::WindowSurface(hwnd);
  if (!own) return nullptr;
  std::shared_ptr<CSurface> picture = CopyOf(*own);
  if (!picture) return nullptr;
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  const POINT clientOffset{origin.x - outer.left, origin.y - outer.top};
  const RECT clip{clientOffset.x, clientOffset.y, clientOffset.x + client.right, clientOffset.y + client.bottom};
  std::vector<ComposedChild> above;
  for (HWND child : ChildrenInPaintOrder(hwnd)) {
    // The child's own visibility: a hidden window's children are rendered as they would show.
    const DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    if (!(style & WS_VISIBLE)) continue;
    ComposedChild part{RenderTree(child, repaint), RECT{}, IsTransparent(child)};
    GetWindowRect(child, &part.place);
    OffsetRect(&part.place, -outer.left, -outer.top);
    if (!part.picture) continue;
    // A window with WS_CLIPSIBLINGS keeps out from under the siblings above it: where it
    // overlaps them the picture stays as they left it. (Putting their own pictures back instead
    // would let a sibling cover the ones above itself.)
    std::vector<KeptArea> kept;
    if (style & WS_CLIPSIBLINGS)
      for (const ComposedChild& upper : above)
        if (!upper.transparent && Overlap(upper.place, part.place))
          kept.push_back(Keep(*picture, Intersection(upper.place, part.place), clip));
    Compose(*picture, *part.picture, part.place.left, part.place.top, clip);
    for (const KeptArea& area : kept)
      if (area.pixels) Compose(*picture, *area.pixels, static_cast<int>(area.place.left), static_cast<int>(area.place.top), clip);
    above.push_back(std::move(part));
  }
  return picture;
}

struct OwnedSearch {
  HWND owner;
  std::vector<HWND> found;
};

BOOL CollectOwned(HWND hwnd, LPARAM parameter) {
  auto* search = reinterpret_cast<OwnedSearch*>(parameter);
  if (GetWindow(hwnd, GW_OWNER) == search->owner && IsWindowVisible(hwnd)) search->found.push_back(hwnd);
  return TRUE;
}

void ComposeOwnedPopups(HWND hwnd, CSurface& picture) {
  OwnedSearch search{hwnd, {}};
  platform::ui::EnumLocalWindows(&CollectOwned, reinterpret_cast<LPARAM>(&search));
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  const RECT all{0, 0, picture.Width(), picture.Height()};
  for (auto it = search.found.rbegin(); it != search.found.rend(); ++it) {
    const std::shared_ptr<CSurface> part = RenderTree(*it, true);
    RECT place{};
    GetWindowRect(*it, &place);
    if (part) Compose(picture, *part, place.left - outer.left, place.top - outer.top, all);
  }
}

}  // namespace

namespace platform::ui {

std::shared_ptr<CSurface> RenderWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::shared_ptr<CSurface> picture = RenderTree(hwnd, true);
  if (picture) ComposeOwnedPopups(hwnd, *picture);
  return picture;
}

std::shared_ptr<CSurface> ComposeWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return RenderTree(hwnd, false);
}

namespace {
RenderInspector& Inspector() {
  static RenderInspector inspector;
  return inspector;
}
}  // namespace

RenderInspector SetRenderInspector(RenderInspector inspector) {
  RenderInspector previous = std::move(Inspector());
  Inspector() = std::move(inspector);
  return previous;
}

bool RenderWindowToPng(HWND hwnd, const std::string& path) {
  const std::shared_ptr<CSurface> picture = RenderWindow(hwnd);
  if (picture && Inspector()) Inspector()(hwnd);
  return picture && WriteSurfacePng(*picture, path);
}

}  // namespace platform::ui
