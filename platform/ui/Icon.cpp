/*
 * Turns icon resources into handles and draws the pictures behind them. A handle is a made-up
 * number that serves as a key: LoadIconA finds it by instance and name, or decodes the PNG and has
 * Remember record a new one, and IconPicture leads from the handle to the picture. Both tables
 * share one mutex and entries are never removed. The standard icon is recorded with a null
 * picture, so IsIcon is needed to tell it from an unknown handle. The icons set on windows live in
 * the window records instead, under the window table's lock.
 */
#include "platform/ui/Icon.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

constexpr WORD kApplicationIconId = 32512;

struct IconState {
  std::mutex mutex;
  std::map<std::pair<HINSTANCE, WORD>, HICON> byName;
  std::map<HICON, std::shared_ptr<const platform::CSurface>> pictures;  // null: the standard icon
  // The last handle value given out. Remember adds 4 before use, so the first handle is 0x1C00004;
  // it must not be dereferenced.
  UINT_PTR next = 0x1C00000;
};

IconState& State() {
  // Never deleted, so lookups still work while other static objects are being destroyed at exit.
  static auto* state = new IconState;
  return *state;
}

// Has meaning only for a name that passed IS_INTRESOURCE, where the pointer itself holds the
// number.
WORD NumberOf(LPCSTR name) { return static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)); }

std::shared_ptr<const platform::CSurface> ReadIconPicture(HINSTANCE instance, LPCSTR name) {
  const HRSRC resource = FindResourceA(instance, name, RT_GROUP_ICON);
  if (!resource) return nullptr;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
  platform::DecodedImage decoded;
  // A missing resource, unreadable data and a picture without frames all end as null, and
  // LoadIconA reports them with one error code.
  if (!bytes || platform::DecodePng(bytes, SizeofResource(instance, resource), &decoded) != Gdiplus::Ok ||
      decoded.frames.empty())
    return nullptr;
  return decoded.frames.front().surface;
}

// The caller must hold state.mutex and have checked that the name is not known yet: emplace would
// keep the old handle in byName while a new one was returned.
HICON Remember(IconState& state, HINSTANCE instance, WORD id, std::shared_ptr<const platform::CSurface> picture) {
  state.next += 4;
  const HICON handle = reinterpret_cast<HICON>(state.next);
  state.byName.emplace(std::make_pair(instance, id), handle);
  state.pictures.emplace(handle, std::move(picture));
  return handle;
}

bool IsIcon(HICON icon) {
  IconState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.pictures.count(icon) != 0;
}

// A straight-alpha surface as a bitmap the drawing calls take.
std::unique_ptr<Gdiplus::Bitmap> BitmapOf(const platform::CSurface& picture) {
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(picture.Width(), picture.Height(), Gdiplus::PixelFormat32bppARGB);
  Gdiplus::BitmapData data{};
  const Gdiplus::Rect all(0, 0, picture.Width(), picture.Height());
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok) return nullptr;
  // Copied row by row, since the locked bitmap's stride need not equal the surface's.
  for (int y = 0; y < picture.Height(); ++y)
    std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride, picture.Row(y),
                static_cast<std::size_t>(picture.Stride()));
  bitmap->UnlockBits(&data);
  return bitmap;
}

}  // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  // The first test must come first: for a name given as a string, NumberOf would yield part of an
  // address.
  if (!IS_INTRESOURCE(name) || (!instance && NumberOf(name) != kApplicationIconId)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  IconState& state = State();
  {
    // Held for the lookup alone. Reading and decoding the picture happen outside the lock, so they
    // do not hold up other threads.
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto known = state.byName.find({instance, NumberOf(name)});
    if (known != state.byName.end()) return known->second;
    if (!instance) return Remember(state, nullptr, NumberOf(name), nullptr);
  }
  std::shared_ptr<const platform::CSurface> picture = ReadIconPicture(instance, name);
  if (!picture) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto known = state.byName.find({instance, NumberOf(name)});  // another thread may have been first
  // The picture just decoded is then dropped in favour of the first thread's handle, which keeps
  // one handle per name.
  if (known != state.byName.end()) return known->second;
  return Remember(state, instance, NumberOf(name), std::move(picture));
}

// The step, the brush and the flags are ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
  if (!IsIcon(icon)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The shared pointer keeps the picture alive while it is drawn, after IconPicture has released
  // the lock.
  const std::shared_ptr<const platform::CSurface> picture = platform::ui::IconPicture(icon);
  if (!picture) return TRUE;
  const std::unique_ptr<Gdiplus::Bitmap> bitmap = BitmapOf(*picture);
  if (!bitmap) return FALSE;
  Gdiplus::Graphics graphics(dc);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // Both must be 0 for the picture's own size; a single 0 is passed on as it is.
  const bool ownSize = cx == 0 && cy == 0;
  return graphics.DrawImage(bitmap.get(), x, y, ownSize ? picture->Width() : cx, ownSize ? picture->Height() : cy) ==
         Gdiplus::Ok;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

namespace platform::ui {

std::shared_ptr<const platform::CSurface> IconPicture(HICON icon) {
  IconState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto it = state.pictures.find(icon);
  return it == state.pictures.end() ? nullptr : it->second;
}

LRESULT DefaultIconMessage(HWND hwnd, UINT message, WPARAM kind, LPARAM icon) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return 0;
  // Any kind other than ICON_BIG selects the small icon. The reference points into the window's
  // record, so the table lock must last until the function returns.
  HICON& slot = kind == ICON_BIG ? window->bigIcon : window->smallIcon;
  const HICON previous = slot;
  // WM_GETICON skips this step, so the value returned is the current icon for it and the replaced
  // one for WM_SETICON.
  if (message == WM_SETICON) slot = reinterpret_cast<HICON>(icon);
  return reinterpret_cast<LRESULT>(previous);
}

HICON CaptionIcon(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return nullptr;
  if (window->smallIcon) return window->smallIcon;
  if (window->bigIcon) return window->bigIcon;
  if (!window->windowClass) return nullptr;
  // The result can still be null, when the class has neither icon.
  return window->windowClass->smallIcon ? window->windowClass->smallIcon : window->windowClass->icon;
}

}  // namespace platform::ui
