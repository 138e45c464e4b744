// Device contexts: creation, saved states, capabilities and the seams for the window and GDI+
// layers (GdiObjects.h).
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfacePng.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/LastError.h"

namespace {

using namespace platform;

// Turns HDC handles into shared device contexts and manages their life and state. The creation
// paths here build a context of kind Display, Memory or Surface and end in RegisterDc, which
// selects the stock objects before a handle exists. Later calls look the handle up again and work
// on the context's current state, its origin and its stack of saved states, whose depth is the
// level number SaveDC hands out. Contexts for real windows come from a provider, which must be set
// through SetWindowDcProvider before GetDC can serve a window.
constexpr DWORD kErrorInvalidWindowHandle = 1400;

std::atomic<WindowDcProvider> g_windowDcProvider{nullptr};

// The desktop picture: the primary display's size, made anew when the display model's size
// changes. Headless it is what the layer's own windows leave on it.
std::shared_ptr<CSurface> DesktopSurface() {
  static std::mutex lock;
  // The pointer is never deleted, so no static destructor drops the picture while the program
  // exits.
  static std::shared_ptr<CSurface>* desktop = new std::shared_ptr<CSurface>;
  DisplayCaps caps{};
  if (!GetDisplayCaps(nullptr, &caps)) return nullptr;
  std::lock_guard<std::mutex> guard(lock);
  std::shared_ptr<CSurface>& surface = *desktop;
  // A size change replaces the surface rather than altering it, so a context made earlier keeps
  // the picture it was given. If Create yields null, the next call tries again.
  if (!surface || surface->Width() != caps.width || surface->Height() != caps.height)
    surface = CSurface::Create(caps.width, caps.height);
  return surface;
}

// Registration comes last, so that a handle never leads to a context without pen, brush and font.
// A memory context also needs the default bitmap, as it is created with no surface of its own.
HDC RegisterDc(std::shared_ptr<CDeviceContext> context) {
  context->Select(StockObjectHandle(BLACK_PEN), LookupGdiObject(StockObjectHandle(BLACK_PEN)));
  context->Select(StockObjectHandle(WHITE_BRUSH), LookupGdiObject(StockObjectHandle(WHITE_BRUSH)));
  context->Select(StockObjectHandle(SYSTEM_FONT), LookupGdiObject(StockObjectHandle(SYSTEM_FONT)));
  if (context->kind == CDeviceContext::Kind::Memory)
    context->Select(DefaultBitmapHandle(), LookupGdiObject(DefaultBitmapHandle()));
  return static_cast<HDC>(RegisterGdiObject(std::move(context)));
}

// The surface is the desktop's whatever the device name; the name is kept for GetDeviceCaps, which
// reads that display's figures.
HDC CreateDisplayDc(const char* deviceName) {
  auto context = std::make_shared<CDeviceContext>(CDeviceContext::Kind::Display, DesktopSurface());
  if (!context->ownSurface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (deviceName) context->deviceName = deviceName;
  return RegisterDc(std::move(context));
}

bool IsDisplayDriver(LPCSTR name) { return name && strcasecmp(name, "DISPLAY") == 0; }

}  // namespace

HDC CreateCompatibleDC(HDC reference) {
  // A null reference is allowed. A given one is only checked for validity; nothing is copied from
  // it.
  if (reference && !LookupDeviceContext(reference)) return nullptr;
  return RegisterDc(std::make_shared<CDeviceContext>(CDeviceContext::Kind::Memory, nullptr));
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR /*output*/, const void* /*initData*/) {
  // A non-empty device name wins over the driver, so ("DISPLAY", null) means the primary display
  // and a known device name means that display.
  LPCSTR name = device && *device ? device : driver;
  DisplayCaps caps{};
  // This test must come before GetDisplayCaps: a null name would there stand for the primary
  // display and pass as valid.
  bool known = IsDisplayDriver(name) || (name && DisplayIndexOfDevice(name) >= 0);
  if (!known || !GetDisplayCaps(IsDisplayDriver(name) ? nullptr : name, &caps)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateDisplayDc(IsDisplayDriver(name) ? nullptr : name);
}

BOOL DeleteDC(HDC dc) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return FALSE;
  // Selections and saved states are both dropped before the handle goes, because the local
  // pointer, or another holder, can keep the context alive after its removal from the table.
  context->ReleaseSelections();
  context->saved.clear();
  return RemoveGdiObject(dc) ? TRUE : FALSE;
}

HDC GetDC(HWND window) {
  if (!window) return CreateDisplayDc(nullptr);
  // Loaded once, so that the null test and the call below see the same provider even if another
  // thread swaps it in between.
  WindowDcProvider provider = g_windowDcProvider.load();
  if (!provider) {
    SetLastError(kErrorInvalidWindowHandle);
    return nullptr;
  }
  return provider(window);
}

int ReleaseDC(HWND /*window*/, HDC dc) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  // Memory contexts are refused, as they belong to DeleteDC. Others are really deleted: GetDC with
  // a null window makes a new context on each call.
  if (!context || context->kind == CDeviceContext::Kind::Memory) return 0;
  return DeleteDC(dc) ? 1 : 0;
}

namespace {

// Compares objects as well as handles. A field added to DcState must be added here too, or
// ReturnToSavedState would take a state that differs only in that field for unchanged and not
// restore it.
bool SameState(const DcState& a, const DcState& b) {
  return a.pen == b.pen && a.brush == b.brush && a.font == b.font && a.bitmap == b.bitmap &&
         a.penHandle == b.penHandle && a.brushHandle == b.brushHandle && a.fontHandle == b.fontHandle &&
         a.bitmapHandle == b.bitmapHandle && a.textColor == b.textColor && a.bkColor == b.bkColor &&
         a.bkMode == b.bkMode && a.rop2 == b.rop2 && a.arcDirection == b.arcDirection &&
         a.polyFillMode == b.polyFillMode && a.stretchMode == b.stretchMode && a.textAlign == b.textAlign &&
         a.position.x == b.position.x && a.position.y == b.position.y && a.viewportOrigin.x == b.viewportOrigin.x &&
         a.viewportOrigin.y == b.viewportOrigin.y;
}

}  // namespace

int SaveDC(HDC dc) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return 0;
  context->saved.push_back(context->state);
  // The new depth doubles as the level number, so levels count from 1.
  return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return FALSE;
  int depth = static_cast<int>(context->saved.size());
  // A negative value counts back from the top: at depth 3, -1 gives level 3 and -2 gives level 2.
  // A positive value is the level itself.
  int target = savedDC < 0 ? depth + savedDC + 1 : savedDC;
  if (savedDC == 0 || target < 1 || target > depth) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Copied first, because the resize below destroys this entry along with those above it.
  // Restoring level 2 of 3 leaves one saved state.
  DcState restored = context->saved[static_cast<std::size_t>(target - 1)];
  context->saved.resize(static_cast<std::size_t>(target - 1));
  context->Restore(restored);
  return TRUE;
}

namespace platform {

// Unlike RestoreDC, keeps the saved level on the stack, so it can be returned to again and again:
// level 2 of 4 leaves two entries. Restore is skipped when nothing has changed.
bool ReturnToSavedState(HDC dc, int level) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context || level < 1 || static_cast<std::size_t>(level) > context->saved.size()) return false;
  context->saved.resize(static_cast<std::size_t>(level));
  const DcState& kept = context->saved.back();
  if (!SameState(context->state, kept)) context->Restore(kept);
  return true;
}

}  // namespace platform

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return FALSE;
  POINT& viewport = context->state.viewportOrigin;
  if (previous) *previous = viewport;
  // The origin can hold an offset from CreateSurfaceDC besides the viewport, so only the change is
  // added. With origin (100, 50) and viewport (0, 0), setting (10, 20) gives origin (110, 70), and
  // setting (0, 0) again returns to (100, 50).
  context->origin.x += x - viewport.x;
  context->origin.y += y - viewport.y;
  viewport = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context || !origin) return FALSE;
  *origin = context->state.viewportOrigin;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  POINT current{};
  if (!GetViewportOrgEx(dc, &current)) return FALSE;
  return SetViewportOrgEx(dc, current.x + dx, current.y + dy, previous);
}

int GetDeviceCaps(HDC dc, int index) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return 0;
  DisplayCaps caps{};
  // A context without a device name reports the primary display.
  if (!GetDisplayCaps(context->deviceName.empty() ? nullptr : context->deviceName.c_str(), &caps)) return 0;
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 per inch, rounded: 1920 pixels at 96 dpi give 508.
    case HORZSIZE: return static_cast<int>(std::lround(caps.width * 25.4 / caps.dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(caps.height * 25.4 / caps.dpiY));
    case HORZRES: return caps.width;
    case VERTRES: return caps.height;
    case BITSPIXEL: return context->Monochrome() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return context->Monochrome() ? 2 : -1;
    case LOGPIXELSX: return static_cast<int>(caps.dpiX);
    case LOGPIXELSY: return static_cast<int>(caps.dpiY);
    default: return 0;
  }
}

namespace platform {

// The fields are filled in even when there is no surface, so the result must be checked before the
// target is used.
bool GetDcTarget(HDC dc, DcTarget* target) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context || !target) return false;
  target->surface = context->Surface();
  target->origin = context->origin;
  target->clip = context->DeviceClip();
  target->monochrome = context->Monochrome();
  return target->surface != nullptr;
}

HDC CreateSurfaceDC(std::shared_ptr<CSurface> surface, POINT origin, const RECT& clip) {
  if (!surface) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto context = std::make_shared<CDeviceContext>(CDeviceContext::Kind::Surface, std::move(surface));
  // Origin and clip are set before registration, so that no lookup by handle finds the context
  // half built.
  context->origin = origin;
  context->clip = clip;
  return RegisterDc(std::move(context));
}

// Passing null takes the provider away, after which GetDC fails for any window but null.
void SetWindowDcProvider(WindowDcProvider provider) { g_windowDcProvider.store(provider); }

bool WriteDcPng(HDC dc, const std::string& path) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return false;
  std::shared_ptr<CSurface> surface = context->Surface();
  return surface && WriteSurfacePng(*surface, path);
}

}  // namespace platform
