/*
 * Implements image lists as two equally sized strips of pixels, one for pictures and one for
 * masks, with picture i starting at column i * cx. A handle is the address of the list's data, and
 * each public call that takes one looks it up in the set of live lists before reading it. Adding
 * goes through Reserve, which may replace both strips by wider ones, and then StorePicture, which
 * reduces masks and key colours to a black or white mask. Drawing reads both strips and lets
 * DrawnPixel decide each pixel from the style.
 */
#include "platform/ui/ImageListApi.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/SysColors.h"
#include "platform/win/LastError.h"

using platform::CSurface;

// The pictures sit side by side in one strip, as the strip's bitmap (IMAGEINFO) shows them.
// The mask strip holds white where a picture is transparent.
struct CImageListData {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  // Pictures in use. The strips may have room for more, and what lies beyond count is leftover
  // data.
  int count = 0;
  COLORREF background = CLR_NONE;
  std::shared_ptr<CSurface> images;
  std::shared_ptr<CSurface> masks;
  // Bitmaps over the strips, made when IMAGEINFO asks for them.
  HBITMAP imageBitmap = nullptr;
  HBITMAP maskBitmap = nullptr;

  bool Masked() const { return (flags & ILC_MASK) != 0; }
};

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr int kMaxSide = 4096;
constexpr int kMaxImages = 65535;

// Guards the set of live lists only, not the contents of a list.
std::mutex& ListsLock() {
  static std::mutex lock;
  return lock;
}
std::set<HIMAGELIST>& LiveLists() {
  static std::set<HIMAGELIST> lists;
  return lists;
}

bool IsLive(HIMAGELIST list) {
  std::lock_guard guard(ListsLock());
  // Only the pointer's value is compared, so a handle that was already destroyed is refused
  // without being read.
  if (LiveLists().count(list)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// Must run whenever the strips are replaced or freed, since these bitmaps lie over the old ones.
void DropBitmaps(CImageListData& list) {
  if (list.imageBitmap) DeleteObject(list.imageBitmap);
  if (list.maskBitmap) DeleteObject(list.maskBitmap);
  list.imageBitmap = nullptr;
  list.maskBitmap = nullptr;
}

// Pixels outside either surface are skipped. The ascending x matters to ImageList_Remove, which
// copies leftwards within one strip.
void CopyPicture(const CSurface& from, int fromX, CSurface& to, int toX, int cx, int cy) {
  for (int y = 0; y < cy && y < from.Height() && y < to.Height(); ++y)
    for (int x = 0; x < cx; ++x)
      if (from.Contains(fromX + x, y) && to.Contains(toX + x, y)) to.Row(y)[toX + x] = from.Row(y)[fromX + x];
}

// Strips hold `capacity` pictures; resizing keeps the first `keep` of them.
bool Resize(CImageListData& list, int capacity, int keep) {
  const int width = std::max(1, capacity) * list.cx;
  auto images = CSurface::Create(width, list.cy);
  auto masks = CSurface::Create(width, list.cy);
  // Nothing in the list has changed yet, so on failure it keeps its strips and pictures.
  if (!images || !masks) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  // Black means opaque, so a slot without a mask of its own is drawn in full.
  masks->Fill(kBlack);
  // A list being created has no strips yet and nothing to keep.
  if (list.images) {
    CopyPicture(*list.images, 0, *images, 0, keep * list.cx, list.cy);
    CopyPicture(*list.masks, 0, *masks, 0, keep * list.cx, list.cy);
  }
  DropBitmaps(list);
  list.images = std::move(images);
  list.masks = std::move(masks);
  return true;
}

// Derived from the strip's width: 64 pixels at cx 16 hold 4 pictures. ImageList_Create refuses a
// cx below 1, so the division holds.
int Capacity(const CImageListData& list) { return list.images ? list.images->Width() / list.cx : 0; }

bool Reserve(CImageListData& list, int count) {
  if (count > kMaxImages) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  if (count <= Capacity(list)) return true;
  // Doubling spares a copy of the strips at each addition: from room for 4, a need for 5 gives 8,
  // while a need for 20 gives 20.
  return Resize(list, std::max(count, Capacity(list) * 2), list.count);
}

using MaskRule = bool (*)(std::uint32_t imagePixel, std::uint32_t maskPixel, COLORREF maskColor);

// White marks a transparent pixel; the alpha byte is left out of the comparison.
bool MaskFromBitmap(std::uint32_t, std::uint32_t maskPixel, COLORREF) { return (maskPixel & 0xFFFFFFu) == 0xFFFFFFu; }
bool MaskFromColor(std::uint32_t imagePixel, std::uint32_t, COLORREF maskColor) {
  // The alpha byte is forced to FF first, so whatever the bitmap holds there cannot spoil a match.
  return (imagePixel | 0xFF000000u) == platform::PixelFromColor(maskColor);
}

// Writes picture `index` of the list from picture `source` of the bitmaps.
void StorePicture(CImageListData& list, int index, const CSurface& image, int source, const CSurface* mask,
                  MaskRule rule, COLORREF maskColor) {
  for (int y = 0; y < list.cy; ++y) {
    for (int x = 0; x < list.cx; ++x) {
      const int sx = source * list.cx + x;
      // Where the bitmap is smaller than the picture, the rest is filled with opaque black.
      std::uint32_t pixel = image.Contains(sx, y) ? (image.Row(y)[sx] | 0xFF000000u) : kBlack;
      const std::uint32_t maskPixel = mask && mask->Contains(sx, y) ? mask->Row(y)[sx] : kBlack;
      // A list made without ILC_MASK never gets transparent pixels, whatever mask or colour is
      // passed.
      const bool transparent = list.Masked() && (mask || rule == MaskFromColor) && rule(pixel, maskPixel, maskColor);
      // The key colour is not kept in the image strip; the mask alone records where it was.
      if (transparent && rule == MaskFromColor) pixel = kBlack;
      list.images->Row(y)[index * list.cx + x] = pixel;
      list.masks->Row(y)[index * list.cx + x] = transparent ? kWhite : kBlack;
    }
  }
}

int AddPictures(HIMAGELIST list, HBITMAP image, HBITMAP mask, MaskRule rule, COLORREF maskColor) {
  if (!IsLive(list)) return -1;
  const std::shared_ptr<CSurface> pictures = platform::GetBitmapSurface(image);
  const std::shared_ptr<CSurface> masks = mask ? platform::GetBitmapSurface(mask) : nullptr;
  if (!pictures || (mask && !masks)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  // Only whole pictures count: a bitmap 70 wide at cx 16 adds 4 and its last 6 columns are
  // dropped. One narrower than cx adds none and fails.
  const int added = pictures->Width() / list->cx;
  // Room must be reserved before storing, because StorePicture writes to the strips without a
  // bounds check.
  if (added == 0 || !Reserve(*list, list->count + added)) return -1;
  const int first = list->count;
  for (int i = 0; i < added; ++i) StorePicture(*list, first + i, *pictures, i, masks.get(), rule, maskColor);
  list->count += added;
  // The index of the first picture added; the others follow it.
  return first;
}

// Mixes in quarters, channel by channel: 200 with 100 gives 150 for 2 parts and 175 for 1. The
// result is opaque.
std::uint32_t Blend(std::uint32_t pixel, std::uint32_t with, int parts) {
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((pixel >> shift) & 0xFFu);
    const int b = static_cast<int>((with >> shift) & 0xFFu);
    out |= static_cast<std::uint32_t>((a * (4 - parts) + b * parts) / 4) << shift;
  }
  return out;
}

// The pixel drawn for one picture pixel; false leaves the destination as it is.
bool DrawnPixel(const CImageListData& list, UINT style, std::uint32_t image, bool transparent, std::uint32_t* out) {
  // Takes precedence over the other styles: the mask itself is drawn, in black and white.
  if (style & ILD_MASK) {
    *out = transparent ? kWhite : kBlack;
    return true;
  }
  if (transparent) {
    if ((style & ILD_TRANSPARENT) || list.background == CLR_NONE) return false;
    // The background replaces the pixel before blending, so a highlighted picture has its
    // background tinted as well.
    image = platform::PixelFromColor(list.background);
  }
  const std::uint32_t highlight = platform::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT));
  if (style & ILD_BLEND50)
    image = Blend(image, highlight, 2);
  else if (style & ILD_BLEND25)
    image = Blend(image, highlight, 1);
  *out = image;
  return true;
}

}  // namespace

// The last argument, the growth step, is ignored; Reserve decides how the strips grow.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
  if (cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto list = std::make_unique<CImageListData>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  // Room at the start is held between 1 and 64 pictures: asking for 200 gives 64, and the rest is
  // added when needed.
  if (!Resize(*list, std::clamp(initial, 1, 64), 0)) return nullptr;
  std::lock_guard guard(ListsLock());
  // The list becomes a handle only when complete; until then the unique_ptr frees it on failure.
  HIMAGELIST handle = list.release();
  LiveLists().insert(handle);
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  {
    std::lock_guard guard(ListsLock());
    // Taking the handle out of the set under the lock lets one caller through; a second destroy
    // fails here instead of freeing twice.
    if (!LiveLists().erase(list)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  DropBitmaps(*list);
  delete list;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  return AddPictures(list, image, mask, MaskFromBitmap, 0);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
  return AddPictures(list, image, nullptr, MaskFromColor, maskColor);
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
  if (!IsLive(list)) return FALSE;
  const std::shared_ptr<CSurface> picture = platform::GetBitmapSurface(image);
  const std::shared_ptr<CSurface> masks = mask ? platform::GetBitmapSurface(mask) : nullptr;
  if (index < 0 || index >= list->count || !picture || (mask && !masks)) {
    // The code tells the cases apart: an unusable image is a bad handle, while a bad index or mask
    // is a bad parameter.
    SetLastError(picture ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Source 0 means that only the bitmap's first cx columns are used, however wide it is.
  StorePicture(*list, index, *picture, 0, masks.get(), MaskFromBitmap, 0);
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!IsLive(list)) return FALSE;
  if (index == -1) {
    // -1 removes all pictures, but the strips keep their size for later additions.
    list->count = 0;
    return TRUE;
  }
  if (index < 0 || index >= list->count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // With 5 pictures and index 1, 3 follow: pictures 2 to 4 move to places 1 to 3. For the last
  // picture this is 0 and nothing is copied.
  const int after = list->count - index - 1;
  // Left to right within one strip: each pixel is read before anything is written over it.
  CopyPicture(*list->images, (index + 1) * list->cx, *list->images, index * list->cx, after * list->cx, list->cy);
  CopyPicture(*list->masks, (index + 1) * list->cx, *list->masks, index * list->cx, after * list->cx, list->cy);
  --list->count;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return IsLive(list) ? list->count : 0; }

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
  if (!IsLive(list)) return FALSE;
  // The count is checked while unsigned, so a huge value cannot turn negative in the cast.
  if (count > static_cast<UINT>(kMaxImages) || !Reserve(*list, static_cast<int>(count))) return FALSE;
  const int wanted = static_cast<int>(count);
  for (int index = list->count; index < wanted; ++index)
    for (int y = 0; y < list->cy; ++y)
      for (int x = 0; x < list->cx; ++x) {
        // Blackened explicitly, as a slot may still hold a picture that was removed earlier.
        list->images->Row(y)[index * list->cx + x] = kBlack;
        list->masks->Row(y)[index * list->cx + x] = kBlack;
      }
  list->count = wanted;
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!IsLive(list) || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
  if (!IsLive(list)) return FALSE;
  if (!info || index < 0 || index >= list->count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Made once and then kept by the list, which deletes them itself; callers must not. They last
  // until the strips are replaced or the list is destroyed.
  if (!list->imageBitmap) list->imageBitmap = platform::CreateBitmapOnSurface(list->images);
  if (!list->maskBitmap && list->Masked()) list->maskBitmap = platform::CreateBitmapOnSurface(list->masks);
  *info = IMAGEINFO{};
  info->hbmImage = list->imageBitmap;
  info->hbmMask = list->Masked() ? list->maskBitmap : nullptr;
  // At 16 by 16, picture 2 is the rectangle from (32, 0) to (48, 16) of the strip.
  info->rcImage = RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy};
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  // CLR_NONE is also the value for a list without a background, so the result alone does not show
  // a failure.
  if (!IsLive(list)) return CLR_NONE;
  const COLORREF previous = list->background;
  list->background = color;
  return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) { return IsLive(list) ? list->background : CLR_NONE; }

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  if (!IsLive(list)) return FALSE;
  platform::DcTarget target{};
  if (index < 0 || index >= list->count || !platform::GetDcTarget(dc, &target)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CSurface& surface = *target.surface;
  const RECT& clip = target.clip;
  for (int row = 0; row < list->cy; ++row) {
    // The DC's origin is added first, because the clip rectangle and the surface are both in the
    // surface's coordinates.
    const int dy = target.origin.y + y + row;
    if (dy < clip.top || dy >= clip.bottom) continue;
    for (int column = 0; column < list->cx; ++column) {
      const int dx = target.origin.x + x + column;
      if (dx < clip.left || dx >= clip.right || !surface.Contains(dx, dy)) continue;
      const int sx = index * list->cx + column;
      // StorePicture writes exactly kWhite or kBlack to the mask, so comparing the full value is
      // enough.
      const bool transparent = list->Masked() && list->masks->Row(row)[sx] == kWhite;
      std::uint32_t pixel = 0;
      // On false the destination pixel stays, which is what lets the background show through a
      // transparent picture.
      if (DrawnPixel(*list, style, list->images->Row(row)[sx], transparent, &pixel)) surface.Row(dy)[dx] = pixel;
    }
  }
  return TRUE;
}
