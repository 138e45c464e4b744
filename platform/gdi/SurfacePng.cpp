/*
 * Copies a surface's pixels into a fresh Cairo image and hands that image to Cairo's PNG writer.
 * The copy settles both the alpha form and the row order, so the source surface is only read. A
 * failure of either step travels as a Cairo status and ends as the Win32 last error.
 */
#include "platform/gdi/SurfacePng.h"

#include <cairo.h>

#include <cstring>

#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace platform {

namespace {

// Cairo's PNG writer takes premultiplied pixels, top-down.
cairo_surface_t* PremultipliedCopy(const CSurface& surface) {
  bool opaque = surface.Form() == AlphaForm::Opaque;
  cairo_surface_t* copy = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                     surface.Width(), surface.Height());
  // On failure Cairo returns an error surface, not null; the caller reads its status and destroys
  // it like any other.
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) return copy;
  cairo_surface_flush(copy);
  BYTE* bits = cairo_image_surface_get_data(copy);
  int stride = cairo_image_surface_get_stride(copy);
  for (int y = 0; y < surface.Height(); ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * stride);
    // Row(y) counts from the top even for bottom-up storage, so copying row by row also puts such
    // surfaces the right way up.
    const std::uint32_t* in = surface.Row(y);
    if (surface.Form() == AlphaForm::Straight) {
      for (int x = 0; x < surface.Width(); ++x) out[x] = PremultiplyPixel(in[x]);
    } else {
      std::memcpy(out, in, static_cast<std::size_t>(surface.Width()) * 4);
    }
  }
  cairo_surface_mark_dirty(copy);
  return copy;
}

}  // namespace

bool WriteSurfacePng(const CSurface& surface, const std::string& path) {
  cairo_surface_t* copy = PremultipliedCopy(surface);
  cairo_status_t status = cairo_surface_status(copy);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(copy, path.c_str());
  cairo_surface_destroy(copy);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  SetLastError(status == CAIRO_STATUS_NO_MEMORY ? ERROR_NOT_ENOUGH_MEMORY : ERROR_ACCESS_DENIED);
  return false;
}

}  // namespace platform
