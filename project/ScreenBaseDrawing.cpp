// Drawing the page: its background, then its controls bottom to top with their selection
// handles and overlays. The editor view and the PC simulation draw with the same calls.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "cloud/CloudWebControl.h"
#include "devices/compiler/CompileExImageMG.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/PictureManagement.h"
#include "foundation/gui/SurfacePool.h"
#include "devices/DeviceBase.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/DC.h"
#include "platform/win/Geometry.h"
#include "project/ControlBase.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScreenBase.h"

using COM_GUI_EX::CGUIEXDC;
using COM_GUI_EX::CGUIEXImageData;

namespace {

constexpr COLORREF kHandleColor = 0x6E543F;
using basic_colours::kWhite;
constexpr int kAroundPageColor = 513;  // scheme colour of the surface outside the page
constexpr int kBeepType = 30;
constexpr int kGuideColor = 576;  // scheme colour of the placement area's frame

// The same pixels as the rectangles cover, as bands of disjoint rectangles: rows that the same
// spans cross form one band. Controls side by side or overlapping are filled and read once.
std::vector<RECT> DisjointBands(const std::vector<RECT>& rects) {
  std::vector<LONG> edges;
  edges.reserve(2 * rects.size());
  for (const RECT& rect : rects) {
    edges.push_back(rect.top);
    edges.push_back(rect.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<RECT> bands;
  std::vector<std::pair<LONG, LONG>> spans, previous;
  std::size_t previousFirst = 0;  // where the band above's rectangles begin
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const LONG top = edges[i], bottom = edges[i + 1];
    spans.clear();
    for (const RECT& rect : rects)
      if (rect.top <= top && rect.bottom >= bottom) spans.emplace_back(rect.left, rect.right);
    std::sort(spans.begin(), spans.end());
    std::size_t merged = 0;
    for (const auto& span : spans) {
      if (merged && span.first <= spans[merged - 1].second) spans[merged - 1].second = std::max(spans[merged - 1].second, span.second);
      else spans[merged++] = span;
    }
    spans.resize(merged);
    if (!spans.empty() && spans == previous) {
      for (std::size_t k = previousFirst; k < bands.size(); ++k) bands[k].bottom = bottom;
      continue;
    }
    previousFirst = bands.size();
    for (const auto& span : spans) bands.push_back({span.first, top, span.second, bottom});
    previous = spans;
  }
  return bands;
}

}  // namespace

void CScreenBase::DrawPicture(CGUIEXDC* dc, const BYTE* bytes, UINT size) {
  CGUIEXImageData picture(bytes, static_cast<int>(size));
  if (picture.GetRecord()) dc->DrawImage(&picture, 0, 0, GetWidth(), GetHeight(), false);
}

void CScreenBase::DrawBackground(CGUIEXDC* dc) {
  if (!dc) return;
  const CSize surface = dc->GetSize();
  const int width = GetWidth();
  const int height = GetHeight();
  if (width > 0 && height > 0) {
    // The surface around the page: right of it, then below it. The page is filled once.
    const COLORREF around = GetStyleColor(kAroundPageColor);
    if (surface.cx > width) dc->FillRect(width, 0, surface.cx - width, surface.cy, around);
    if (surface.cy > height) dc->FillRect(0, height, std::min<int>(width, surface.cx), surface.cy - height, around);
  } else {
    dc->FillRect(0, 0, surface.cx, surface.cy, GetStyleColor(kAroundPageColor));
  }
  dc->FillRect(0, 0, width, height, GetBackColor());
  UINT size = 0;
  if (m_pHide) m_pHide->GetPictureData(nullptr, size);
  if (size) {
    std::vector<BYTE> picture(size);
    m_pHide->GetPictureData(picture.data(), size);
    DrawPicture(dc, picture.data(), size);
  } else {
    DrawSkinPicture(dc);
  }
  if (!m_pCloudCover) return;
  const int status = m_pCloudCover->GetDisplayStatus();
  const int statusSize = m_pCloudCover->GetStatusImageData(status, nullptr, 0);
  if (status < 0 || status >= CScrCloudCoverStyleAttributes::kStatusCount || statusSize <= 0) return;
  std::vector<BYTE> picture(static_cast<std::size_t>(statusSize));
  m_pCloudCover->GetStatusImageData(status, picture.data(), static_cast<UINT>(statusSize));
  DrawPicture(dc, picture.data(), static_cast<UINT>(statusSize));
}

// Whether DrawBackground paints colours only: no picture of the page's own, of its panel
// model or of its cover status.
bool CScreenBase::IsBackgroundPlain() {
  UINT size = 0;
  if (m_pHide) m_pHide->GetPictureData(nullptr, size);
  return !size && !GetSkinPicture() && !m_pCloudCover;
}

// The picture the page's panel model is designed around; null when it has none.
CGUIEXImageData* CScreenBase::GetSkinPicture() {
  int index = -1;
  if (!m_pDevice || !m_pDevice->GetCoverParameter(&index)) return nullptr;
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  CGUIEXImageData* picture = pictures ? pictures->GetImage(index) : nullptr;
  return picture && picture->GetRecord() ? picture : nullptr;
}

// A page without a picture of its own shows the one its panel model is designed around.
void CScreenBase::DrawSkinPicture(CGUIEXDC* dc) {
  if (CGUIEXImageData* picture = GetSkinPicture()) dc->DrawImage(picture, 0, 0, GetWidth(), GetHeight(), false);
}

void CScreenBase::FillPlainBackground(CGUIEXDC* dc, const RECT& rect) {
  const CSize surface = dc->GetSize();
  CRect area;
  if (!area.IntersectRect(rect, CRect(0, 0, surface.cx, surface.cy))) return;
  CRect page;
  const bool onPage = page.IntersectRect(area, CRect(0, 0, std::max(GetWidth(), 0), std::max(GetHeight(), 0)));
  if (!onPage || page != area) dc->FillRect(area.left, area.top, area.Width(), area.Height(), GetStyleColor(kAroundPageColor));
  if (onPage) dc->FillRect(page.left, page.top, page.Width(), page.Height(), GetBackColor());
}

// The rectangles of the surface that a control or shape may draw on: each one's own, with
// the margin a shape's line may reach past it, clipped to the surface, as disjoint bands.
std::vector<RECT> CScreenBase::AreasUnderControls(const SIZE& size) {
  std::vector<RECT> areas;
  areas.reserve(static_cast<std::size_t>(m_zOrder.GetCount()));
  constexpr long long kMargin = CControlBase::kLineMargin;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    const long long left = std::max<long long>(static_cast<long long>(control->GetX()) - kMargin, 0);
    const long long top = std::max<long long>(static_cast<long long>(control->GetY()) - kMargin, 0);
    const long long right =
        std::min<long long>(static_cast<long long>(control->GetX()) + control->GetWidth() + kMargin, size.cx);
    const long long bottom =
        std::min<long long>(static_cast<long long>(control->GetY()) + control->GetHeight() + kMargin, size.cy);
    if (left >= right || top >= bottom) continue;
    areas.push_back({static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)});
  }
  return DisjointBands(areas);
}

// The surface the controls' pictures are drawn over, the page's background to start with. Its
// pixels are read only where a control or shape lies (each draws over what lies beneath it
// there), so a background of colours alone is painted on a kept surface there (`areas`) and
// nowhere else; one with a picture is copied.
std::unique_ptr<CGUIEXDC> CScreenBase::MakeSurfaceBeneath(CGUIEXDC& page, COM_GUI_EX::CSurfacePool& kept, bool plain,
                                                          const std::vector<RECT>& areas) {
  if (plain) {
    const CSize size = page.GetSize();
    std::unique_ptr<CGUIEXDC> beneath = kept.TakeLike(page, size.cx, size.cy, CGUIEXDC::Start::kUnpainted);
    if (beneath) {
      for (const RECT& area : areas) FillPlainBackground(beneath.get(), area);
      return beneath;
    }
  }
  return std::make_unique<CGUIEXDC>(page.GetDC(), page);
}

void CScreenBase::DrawGuides(CGUIEXDC* dc) {
  RECT area{};
  if (!dc || !m_pDevice || !m_pDevice->GetPlacementArea(&area)) return;
  const COLORREF color = GetStyleColor(kGuideColor);
  dc->DrawLine(area.left, area.top, area.right, area.top, color, 1, PS_DOT);
  dc->DrawLine(area.right, area.top, area.right, area.bottom, color, 1, PS_DOT);
  dc->DrawLine(area.right, area.bottom, area.left, area.bottom, color, 1, PS_DOT);
  dc->DrawLine(area.left, area.bottom, area.left, area.top, color, 1, PS_DOT);
}

// Once a control is drawn anew, every control above it is too: its cached picture holds the
// page as it was beneath it.
void CScreenBase::DrawControls(CGUIEXDC* dc) {
  if (!dc) return;
  CArray<CControlBase*, CControlBase*> overlays;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    if (m_bRefresh) control->MarkModified();
    if (control->IsRedrawPending()) m_bRefresh = 1;
    control->Draw(dc, 1);
    if (control->HasOverlay()) overlays.Add(control);
  }
  // The control being inserted shows where it will land, above the page's controls.
  if (m_pPending) m_pPending->Draw(dc, 1);
  for (INT_PTR i = 0; i < overlays.GetSize(); ++i) overlays[i]->DrawOverlay(dc);
  m_bRefresh = 0;
  m_overlayControls.RemoveAll();
  for (INT_PTR i = 0; i < overlays.GetSize(); ++i) m_overlayControls.Add(overlays[i]);
}

void CScreenBase::FreeControlPictures() {
  for (auto* node = m_controls.GetHead(); node; node = node->pNext)
    if (node->pItem) node->pItem->FreeCachedImages();
  if (m_pPending) m_pPending->FreeCachedImages();
}

CGUIEXDC* CScreenBase::MakeHandleMarker(CGUIEXDC* target) {
  if (m_pHandleMarker || !target) return m_pHandleMarker.get();
  m_pHandleMarker = std::make_unique<CGUIEXDC>(target->GetDC(), 2 * kHandleSize, kHandleSize);
  m_pHandleMarker->Clear(kWhite);
  m_pHandleMarker->FillRect(0, 0, kHandleSize, kHandleSize, kHandleColor);
  const RECT outlined{kHandleSize, 0, 2 * kHandleSize, kHandleSize};
  m_pHandleMarker->DrawRect(&outlined, kHandleColor, 1);
  return m_pHandleMarker.get();
}

void CScreenBase::DrawHandles(CGUIEXDC* target, const RECT& rect, int outlined) {
  CGUIEXDC* marker = MakeHandleMarker(target);
  if (!marker || !marker->GetDC() || !target->GetDC()) return;
  const int x = rect.left;
  const int y = rect.top;
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  const int s = kHandleSize;
  const POINT places[] = {{x - s, y - s},           {x + (w - s) / 2, y - s}, {x + w, y - s},
                          {x - s, y + (h - s) / 2}, {x + w, y + (h - s) / 2}, {x - s, y + h},
                          {x + (w - s) / 2, y + h}, {x + w, y + h}};
  const int cell = outlined ? s : 0;
  for (const POINT& place : places) target->GetDC()->BitBlt(place.x, place.y, s, s, marker->GetDC(), cell, 0, SRCCOPY);
}

void CScreenBase::RenderPackageBackground(int rotate, int blueHigh) { RenderBackground(0, 1, rotate, blueHigh, 0); }

void CScreenBase::RenderBackgroundImage(int kind, int webFlag) { RenderBackground(kind, 0, 0, 0, webFlag); }

// The first surface becomes the background picture. For the web service the live web
// controls stay out of it: the page shows them itself, from their own state pictures. The second holds only the page and its
// shapes: the controls draw their own pictures over what lies beneath them there, as the
// panel shows them over the background.
void CScreenBase::RenderBackground(int kind, int package, int rotate, int blueHigh, int webFlag) {
  CCompileExImageMG& images = CCompileExImageMG::GetInstance();
  POSITION position = nullptr;
  CGUIEXDC* surface = images.AddImage(this, &position, kind);
  if (!surface || !surface->GetDC()) return;
  const int width = GetWidth();
  const int height = GetHeight();
  COM_GUI_EX::CSurfacePool& kept = images.KeptSurfaces();
  const bool plain = IsBackgroundPlain();
  const std::vector<RECT> underControls = plain ? AreasUnderControls(surface->GetSize()) : std::vector<RECT>();
  // Every pixel the page's controls and shapes change lies under them: on an upright package
  // page of colours alone, the background is painted only there, and the picture reads only
  // those pixels and takes the back colour, painted once on a pixel of its own, for the rest.
  std::unique_ptr<CGUIEXDC> plainPixel;
  if (plain && package && !rotate && !images.IsJpegMode() && width > 0 && height > 0 &&
      surface->GetSize() == CSize(width, height)) {
    plainPixel = kept.TakeLike(*surface, 1, 1, CGUIEXDC::Start::kUnpainted);
    if (plainPixel && !plainPixel->GetDC()) plainPixel.reset();
  }
  if (plainPixel) {
    FillPlainBackground(plainPixel.get(), CRect(0, 0, 1, 1));
    for (const RECT& area : underControls) FillPlainBackground(surface, area);
  } else {
    DrawBackground(surface);  // covers the whole surface
  }
  CDC* dc = surface->GetDC();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CDesignManagement* design = CDesignManagement::GetInstance();
  CFont* oldFont = design ? dc->SelectObject(design->GetTextFaceFont()) : nullptr;
  std::unique_ptr<CGUIEXDC> beneathSurface = MakeSurfaceBeneath(*surface, kept, plain, underControls);
  CGUIEXDC& beneath = *beneathSurface;
  // Where the two surfaces may differ: what the other controls drew on the first, and the
  // shapes drawn over such places. A shape drawn where they are the same comes out the same
  // on both, so its pixels are copied instead of drawn again.
  std::vector<CRect> differing;
  auto differs = [&differing](const CRect& rect) {
    for (const CRect& other : differing) {
      CRect common;
      if (common.IntersectRect(rect, other)) return true;
    }
    return false;
  };

  std::vector<CControlBase*> ownPictures;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    if (control->GetType() == kBeepType) continue;
    if (!package) {
      if (webFlag && IsCloudWebControl(control, 1, 0)) ownPictures.push_back(control);
      if (IsCloudWebControl(control, 1, 1)) continue;
    }
    if (control->IsShapeType()) {
      control->MarkModified();
      control->DrawAnew(surface);
      if (!beneath.GetDC()) continue;
      const CControlBase::tagDrawnArea area = control->GetDrawnArea();
      if (area.IsEmpty()) continue;
      const CRect rect = area.Rect();
      if (differs(rect)) {
        control->DrawAnew(&beneath);
        differing.push_back(rect);
      } else {
        beneath.GetDC()->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), dc, rect.left, rect.top, SRCCOPY);
      }
      continue;
    }
    // Every other control's pictures go into the package, also those of one whose first
    // item is baked in: the panel shows them when its state changes.
    if (package) ownPictures.push_back(control);
    if (control->GetItemCount() <= 0 || (package && !control->IsBackgroundDrawable())) continue;
    control->SetCurrentItem(0);
    control->MarkModified();
    const CControlBase::tagDrawnArea area = control->GetDrawnArea();
    control->DrawAnew(surface);
    control->SetCurrentItem(-1);
    if (!area.IsEmpty()) differing.push_back(area.Rect());
  }

  if (design) dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
  if (plainPixel) {
    images.UpdateImageAroundPlain(position, CRect(0, 0, width, height), blueHigh, *plainPixel, underControls.data(),
                                  static_cast<int>(underControls.size()));
    kept.Give(std::move(plainPixel));
  } else if (width > 0 && height > 0) {
    images.UpdateImage(position, CRect(0, 0, width, height), rotate, blueHigh);
  }
  for (CControlBase* control : ownPictures) {
    control->CompileImages(&beneath, rotate, blueHigh);
    control->MarkModified();
  }
  kept.Give(std::move(beneathSurface));
}
