#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// A DC on the window's picture: the client area, or the whole window.
HDC CreateWindowDc(HWND hwnd, bool wholeWindow) {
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
  if (wholeWindow) return platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, surface->Width(), surface->Height()});
  // An empty client area still gets a DC, but one that draws nowhere.
  if (client.right <= client.left || client.bottom <= client.top) client = RECT{0, 0, 0, 0};
  const HDC dc = platform::CreateSurfaceDC(surface, POINT{client.left, client.top}, client);
  if (dc && client.right == client.left) {
    // CreateSurfaceDC takes an empty clip as "the whole surface"; keep nothing drawable.
    DeleteDC(dc);
    return platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 0, 1});
  }
  return dc;
}

HDC ClientDcProvider(HWND hwnd) { return CreateWindowDc(hwnd, false); }

}  // namespace

namespace platform::ui {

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
  paint->hdc = CreateWindowDc(hwnd, false);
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
