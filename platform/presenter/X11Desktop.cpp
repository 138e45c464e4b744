/*
 * Takes a one-time picture of part of the screen. ReadX11Desktop opens its own connection, which
 * closes on each way out, clips the wanted rectangle to the root window, fetches that part as an
 * image and converts it pixel by pixel with DesktopChannel.
 */
#include "platform/presenter/X11Desktop.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/Surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::presenter {

namespace {

// A channel's 8-bit value from a pixel, through the visual's mask (any width or place).
std::uint32_t DesktopChannel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  // The largest value the mask can hold, so that full intensity maps to 255. Mask 0xF800 gives
  // shift 11 and top 31; a value of 16 becomes 16 * 255 / 31 = 131.
  const unsigned long top = mask >> shift;
  const unsigned long value = (pixel & mask) >> shift;
  return static_cast<std::uint32_t>(value * 255UL / top);
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

std::shared_ptr<CSurface> ReadX11Desktop(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return nullptr;
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return nullptr;
  const int screen = DefaultScreen(display.get());
  const Window root = RootWindow(display.get(), screen);
  XWindowAttributes attributes{};
  // In other visual classes a pixel's bits go through a colormap, so the masks alone would not
  // give its colour.
  if (!XGetWindowAttributes(display.get(), root, &attributes) || !attributes.visual ||
      attributes.visual->c_class != TrueColor)
    return nullptr;
  std::shared_ptr<CSurface> picture = CSurface::Create(width, height);
  if (!picture) return nullptr;
  // A request reaching past the root window is an error that ends the program: read only
  // the part of the area the root window has.
  const int left = std::max<int>(area.left, 0);
  const int top = std::max<int>(area.top, 0);
  const int right = std::min<int>(area.right, attributes.width);
  const int bottom = std::min<int>(area.bottom, attributes.height);
  if (right <= left || bottom <= top) return picture;
  XImage* image = XGetImage(display.get(), root, left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (!image) return nullptr;
  const Visual& visual = *attributes.visual;
  for (int y = top; y < bottom; ++y) {
    // The surface counts from the unclipped area, the image from the clipped one: with area.left
    // at -10, image column 0 lands in surface column 10.
    std::uint32_t* row = picture->Row(y - area.top);
    for (int x = left; x < right; ++x) {
      const unsigned long pixel = XGetPixel(image, x - left, y - top);
      row[x - area.left] = 0xFF000000U | DesktopChannel(pixel, visual.red_mask) << 16 |
                           DesktopChannel(pixel, visual.green_mask) << 8 | DesktopChannel(pixel, visual.blue_mask);
    }
  }
  XDestroyImage(image);
  return picture;
}

}  // namespace platform::presenter
