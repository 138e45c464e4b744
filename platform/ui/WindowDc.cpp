#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Geometry.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// A DC on the window's picture: the client area, or the whole window. A paint DC draws only
// inside the rectangle being painted (client coordinates).
HDC ScratchDc() { return platform::CreateSurfaceDC(platform::CSurface::Create(1, 1), POINT{0, 0}, RECT{0, 0, 1, 1}); }

HDC CreateWindowDc(HWND hwnd, bool wholeWindow, const RECT* paintRect = nullptr) {
  // A child that shows nowhere draws on a scratch pixel; what it drew there, its frame among it,
  // is drawn again inside the paint that follows its showing.
  if (platform::ui::IsHiddenChild(hwnd)) {
    platform::ui::InvalidateFrame(hwnd);
    return ScratchDc();
  }
  const std::shared_ptr<platform::CSurface> surface = platform::ui::WindowSurface(hwnd);
  if (!surface) {
    if (!IsWindow(hwnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT client{};
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) return nullptr;
    client = window->clientRect;
  }
  if (wholeWindow) {
    const RECT all{0, 0, surface->Width(), surface->Height()};
    platform::ui::NotifyPictureChanging(hwnd, all);
    return platform::CreateSurfaceDC(surface, POINT{0, 0}, all);
  }
  const POINT origin{client.left, client.top};
  if (paintRect) {
    CRect limit(*paintRect);
    limit.OffsetRect(origin.x, origin.y);
    CRect visible;
    client = visible.IntersectRect(client, limit) ? static_cast<RECT>(visible) : RECT{0, 0, 0, 0};
  }
  // An empty client area or paint rectangle still gets a DC, but one that draws on a scratch
  // pixel of its own (the drawing layer takes an empty clip as "the whole surface").
  if (client.right <= client.left || client.bottom <= client.top) return ScratchDc();
  platform::ui::NotifyPictureChanging(hwnd, client);
  return platform::CreateSurfaceDC(surface, origin, client);
}

HDC ClientDcProvider(HWND hwnd) { return CreateWindowDc(hwnd, false); }

}  // namespace

namespace platform::ui {

bool IsHiddenChild(HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  for (WindowPtr window = table.Find(hwnd); window && window->parent; window = table.Find(window->parent))
    if (!(window->style & WS_VISIBLE)) return true;
  return false;
}

void DropHiddenPictures(HWND hwnd) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  const WindowPtr hidden = table.Find(hwnd);
  if (!hidden || !hidden->IsChild()) return;
  std::vector<WindowPtr> pending{hidden};
  while (!pending.empty()) {
    const WindowPtr window = pending.back();
    pending.pop_back();
    window->surface.reset();
    window->frameInvalid = true;
    for (HWND child : window->children)
      if (WindowPtr record = table.Find(child)) pending.push_back(std::move(record));
  }
}

std::shared_ptr<CSurface> WindowSurface(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return nullptr;
  const int width = window->Width();
  const int height = window->Height();
  if (width < 1 || height < 1) return nullptr;
  if (!window->surface || window->surface->Width() != width || window->surface->Height() != height)
    window->surface = CSurface::Create(width, height);
  return window->surface;
}

void EnsureWindowDcProvider() { SetWindowDcProvider(&ClientDcProvider); }

}  // namespace platform::ui

HDC GetWindowDC(HWND hwnd) { return CreateWindowDc(hwnd, true); }

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *paint = PAINTSTRUCT{};
  platform::ui::PaintRequest request;
  if (!platform::ui::TakePaintRequest(hwnd, request)) return nullptr;
  // As on the desktop platform, the frame a show or a resize left undrawn comes first.
  if (request.frame) SendMessageA(hwnd, WM_NCPAINT, 1, 0);
  paint->hdc = CreateWindowDc(hwnd, false, &request.rect);
  paint->rcPaint = request.rect;
  if (!paint->hdc) return nullptr;
  if (request.eraseBackground)
    paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
  return paint->hdc;
}

BOOL EndPaint(HWND /*hwnd*/, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  return DeleteDC(paint->hdc);
}
