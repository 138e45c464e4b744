// The design drawing of every control: its cached picture on the page, the overlay, the
// address label and the selection handles. Concrete classes draw only their content, in
// DrawDesign.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/gui/DrawingMemo.h"
#include "foundation/gui/SurfacePool.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/Geometry.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/Group.h"
#include "project/ScreenBase.h"
#include "properties/CtrlDisplayVisibleDsp.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kLabelFontPoints = 9;
constexpr UINT kLabelPaddingMetric = 610;
constexpr COLORREF kLabelFill = RGB(0, 255, 0);
constexpr COLORREF kLabelOutline = RGB(51, 51, 51);
constexpr BYTE kLabelAlpha = 224;
// Sizes from a file can ask for anything: no control picture is made larger than this.
constexpr long long kLargestSurfaceSide = 8192;

int IsShownOf(const CAttrList* group, int slot) {
  const CAttributeBase* attribute = group ? group->GetBound(slot) : nullptr;
  return attribute ? attribute->IsShown() : 0;
}

// The halving of the label's centring takes the integer part toward minus infinity.
int HalfFloor(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// The extent from `start` clipped at the page's edge; the page edge is ignored without one.
int ClipToPage(long long start, long long extent, int page, int hasPage) {
  if (hasPage && start + extent > page) extent = page - start;
  return static_cast<int>(std::min(extent, kLargestSurfaceSide));
}

// Whether the target's DC has every pixel of the rectangle, so that a copy of it from there
// covers a surface of its size.
bool HoldsWhole(CGUIEXDC* target, long long left, long long top, long long width, long long height) {
  if (!target || !target->GetDC()) return false;
  const CSize room = target->GetSize();
  return left >= 0 && top >= 0 && left + width <= room.cx && top + height <= room.cy;
}

}  // namespace

void CControlBase::FreeCachedImages() {
  delete[] m_pDesignImage;
  m_pDesignImage = nullptr;
  m_nDesignImageSize = 0;
  delete[] m_pOverlayImage;
  m_pOverlayImage = nullptr;
  m_nOverlayImageSize = 0;
}

void CControlBase::Draw(CGUIEXDC* target, int groupHandles) { DrawThroughCache(target, groupHandles, true); }

// A page or package picture: always drawn from the attributes, and the kept design image is
// neither used nor replaced (the control stays as marked: the editor's next draw makes it).
void CControlBase::DrawAnew(CGUIEXDC* target) { DrawThroughCache(target, 0, false); }

CRect CControlBase::tagDrawnArea::Rect() const {
  return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left) + width,
               static_cast<int>(top) + height);
}

CControlBase::tagDrawnArea CControlBase::GetDrawnArea() {
  tagDrawnArea area;
  area.margin = IsShownOf(GetDisplayAttributes(), CDisplayAttributes::kLineWidth) ? kLineMargin : 0;
  area.left = static_cast<long long>(GetX()) - area.margin;
  area.top = static_cast<long long>(GetY()) - area.margin;
  CScreenBase* screen = GetOwnerScreen();
  area.width = ClipToPage(area.left, GetWidth() + 2LL * area.margin, screen ? screen->GetWidth() : 0, screen != nullptr);
  area.height =
      ClipToPage(area.top, GetHeight() + 2LL * area.margin, screen ? screen->GetHeight() : 0, screen != nullptr);
  return area;
}

void CControlBase::DrawThroughCache(CGUIEXDC* target, int groupHandles, bool keep) {
  if (!target || !target->GetDC()) return;
  const tagDrawnArea area = GetDrawnArea();
  // Wholly off the page, or of no size: nothing to draw and no surface to make.
  if (area.IsEmpty()) return;
  const long long left = area.left, top = area.top;
  const int w = area.width, h = area.height;

  // A picture drawing takes its surface from the compile's kept ones and gives it back; the
  // copy of what lies beneath covers it when the target holds all of it.
  COM_GUI_EX::CSurfacePool& kept = CCompileExImageMG::GetInstance().KeptSurfaces();
  const bool covered = HoldsWhole(target, left, top, w, h);
  std::unique_ptr<CGUIEXDC> cache =
      keep ? std::make_unique<CGUIEXDC>(target->GetDC(), w, h)
           : kept.TakeLike(*target, w, h, covered ? CGUIEXDC::Start::kUnpainted : CGUIEXDC::Start::kBlack);
  if (!cache) return;
  const bool restored = keep && m_pDesignImage && !m_bRedraw && cache->SetBits(m_pDesignImage, m_nDesignImageSize);
  if (!restored) {
    if (keep) m_bRedraw = 0;
    BlitCache(cache.get(), target, area.Rect());
    BeforeDrawDesign(cache.get());
    // The address label draws on the DC as the control's drawing left it, which a drawing
    // taken from the compile's memo does not: with labels shown, the control draws anew.
    if (keep || CDefaultAttributes::GetInstance().IsDisplayAddress()) DrawDesign(cache.get(), area.margin, area.margin);
    else DrawDesignRemembered(cache.get(), area.margin, area.margin);
    DrawLabelsIfEnabled(cache.get());
  }
  cache->BltTo(target->GetDC(), static_cast<int>(left), static_cast<int>(top), w, h);
  if (groupHandles) DrawGroupHandles(target);
  if (keep && !restored) cache->GetBits(&m_pDesignImage, &m_nDesignImageSize);
  if (!keep) kept.Give(std::move(cache));
}

bool CControlBase::DescribeAttributes(std::vector<BYTE>& description) {
  if (IsSimulationRunning()) return false;
  const CAttributeBase* const leftOut[] = {LayoutSlot(CLayoutAttributes::kX), LayoutSlot(CLayoutAttributes::kY),
                                           CustomSlot(CCustomAttributes::kID), CustomSlot(CCustomAttributes::kName)};
  auto write = [&](COMMON_EX::CByteWriter& writer) {
    writer.WriteU64(static_cast<ULONGLONG>(reinterpret_cast<std::uintptr_t>(&typeid(*this))));
    for (CAttrList* group : m_pGroups) {
      writer.WriteU8(group ? 1 : 0);
      if (!group) continue;
      for (const CAttrList::Node* node = group->GetHeadNode(); node; node = node->pNext) {
        CAttributeBase* attribute = node->pItem;
        if (!attribute) continue;
        const bool left = std::find(std::begin(leftOut), std::end(leftOut), attribute) != std::end(leftOut);
        writer.WriteU8(left ? 0 : 1);
        if (!left) attribute->WriteTo(writer);
      }
    }
  };
  // Written once into room that mostly suffices; counted and written again when it did not.
  const std::size_t start = description.size();
  description.resize(start + 4096);
  COMMON_EX::CByteWriter first(description.data() + start, description.size() - start);
  write(first);
  if (!first.Failed()) {
    description.resize(start + first.Size());
    return true;
  }
  COMMON_EX::CByteWriter counter(nullptr, 0);
  write(counter);
  description.resize(start + counter.Size());
  COMMON_EX::CByteWriter writer(description.data() + start, counter.Size());
  write(writer);
  return !writer.Failed() && writer.Size() == counter.Size();
}

void CControlBase::DrawDesignRemembered(CGUIEXDC* surface, int x, int y) {
  COM_GUI_EX::CDrawingMemo& memo = CCompileExImageMG::GetInstance().Drawings();
  const std::uint32_t description =
      surface ? memo.DescriptionOf(this, [this](std::vector<BYTE>& out) { return DescribeDrawing(out); }) : 0;
  if (!description) {
    DrawDesign(surface, x, y);
    return;
  }
  const INT values[] = {static_cast<INT>(description), GetCurrentItem(), m_bDesigning, x, y};
  const std::vector<BYTE> key(reinterpret_cast<const BYTE*>(values), reinterpret_cast<const BYTE*>(values) + sizeof values);
  memo.Draw(*surface, key, [&] { DrawDesign(surface, x, y); });
}

std::uint32_t CControlBase::ItemPictureStyle() {
  std::vector<BYTE> description;
  if (!DescribeAttributes(description)) return 0;
  return CCompileExImageMG::GetInstance().ItemPictureStyleOf(description);
}

void CControlBase::BlitCache(CGUIEXDC* cache, CGUIEXDC* target, const RECT& rect) {
  if (!cache || !target || !cache->GetDC() || !target->GetDC()) return;
  cache->GetDC()->BitBlt(0, 0, rect.right - rect.left, rect.bottom - rect.top, target->GetDC(), rect.left, rect.top,
                         SRCCOPY);
}

void CControlBase::DrawDesignAt(CGUIEXDC* surface, int x, int y) {
  m_bDesigning = 1;
  DrawDesign(surface, x, y);
  m_bDesigning = 0;
}

void CControlBase::DrawOverlay(CGUIEXDC* target) {
  if (!target || !target->GetDC()) return;
  const CRect current(m_overlayRect);
  if (m_bOverlayRefresh || !m_pOverlayImage || current.Width() == 0 || current.Height() == 0)
    LayoutOverlay(m_overlayRect, 0);
  const CRect rect(m_overlayRect);
  if (rect.Width() > 0 && rect.Height() > 0 && rect.Width() <= kLargestSurfaceSide &&
      rect.Height() <= kLargestSurfaceSide) {
    if (m_bOverlayRefresh) {
      delete[] m_pOverlayImage;
      m_pOverlayImage = nullptr;
      m_nOverlayImageSize = 0;
    }
    CGUIEXDC surface(target->GetDC(), rect.Width(), rect.Height());
    if (!m_pOverlayImage || !surface.SetBits(m_pOverlayImage, m_nOverlayImageSize)) {
      DrawOverlayContent(&surface, rect.Width(), rect.Height(), 0);
      surface.GetBits(&m_pOverlayImage, &m_nOverlayImageSize);
    }
    surface.TransparentBltTo(target->GetDC(), &rect, kOverlayKeyColor);
  }
  m_bOverlayRefresh = 0;
}

void CControlBase::DrawLabelsIfEnabled(CGUIEXDC* surface) {
  if (CDefaultAttributes::GetInstance().IsDisplayAddress()) DrawAddressLabel(surface);
}

void CControlBase::DrawAddressLabel(CGUIEXDC* surface) {
  if (!surface || GetCurrentItem() != -1) return;
  CScreenBase* screen = GetOwnerScreen();
  CDeviceBase* device = screen ? screen->GetDevice() : nullptr;
  CPLCBase* plc = device ? device->GetPLC(0) : nullptr;
  if (!plc) return;
  CString text;
  CString typeName;
  if (IsShownOf(GetDataAttributes(), CDataAttributes::kRegister)) {
    plc->GetRegisterTypeName(GetRegisterType(), typeName);
    text.Format("%s%d", typeName.GetString(), GetRegisterAddr());
  }
  if (IsShownOf(GetDataAttributes(), CDataAttributes::kCoil)) {
    plc->GetCoilTypeName(GetCoilType(), typeName);
    if (plc->IsOctalCoilType(GetCoilType())) text.Format("%s%o", typeName.GetString(), static_cast<unsigned>(GetCoilAddr()));
    else text.Format("%s%d", typeName.GetString(), GetCoilAddr());
  }
  if (IsDisplayControlShown()) GetAddressText(text);
  if (text.IsEmpty()) return;

  surface->SetFont(CDefaultAttributes::GetInstance().GetFontName(), kLabelFontPoints);
  int width = 0;
  int height = 0;
  surface->MeasureTextEx(text.GetString(), &width, &height);
  width += 2 * CParametersBase::GetInstance().GetUIParam(kLabelPaddingMetric);
  const int left = HalfFloor(GetWidth() - width);
  const int top = HalfFloor(GetHeight() - height);
  const RECT box{left, top, left + width, top + height};
  surface->DrawFilledRect(&box, kLabelOutline, kLabelFill, kLabelAlpha);
  surface->SetBrushColor(RGB(0, 0, 0));
  surface->DrawText(text.GetString(), &box, 0, true);
}

void CControlBase::GetAddressText(CString& text) {
  BYTE record[CCtrlDisplayVisibleDsp::kRecordSize] = {};
  if (!ReadDisplayControl(record) || record[0] != 1) return;
  CScreenBase* screen = GetOwnerScreen();
  CString coil;
  CCtrlDisplayVisibleDsp::FormatCoilAddress(screen ? screen->GetDevice() : nullptr, record, coil, 0);
  if (coil.IsEmpty()) return;
  if (!text.IsEmpty()) text += ';';
  text += coil;
}

int CControlBase::GetDisplayCondition(BYTE* record) {
  return record && ReadDisplayControl(record) && record[0] == 1 ? 1 : 0;
}

int CControlBase::ReadDisplayControl(BYTE* record) {
  const CAttrList* custom = GetCustomAttributes();
  const CAttributeBase* attribute = custom ? custom->GetBound(CCustomAttributes::kDisplayControl) : nullptr;
  if (!attribute || attribute->GetBytesLength() != static_cast<int>(CCtrlDisplayVisibleDsp::kRecordSize)) return 0;
  UINT length = 0;
  attribute->GetBytes(record, length);
  return 1;
}

void CControlBase::DrawGroupHandles(CGUIEXDC* target) {
  CScreenBase* screen = GetOwnerScreen();
  if (!target || !screen || !IsSelected()) return;
  screen->MakeHandleMarker(target);
  if (CGroup* group = screen->FindGroup(GetGroup())) {
    group->DrawHandles(target);
    return;
  }
  CRect rect;
  GetRect(rect);
  screen->DrawHandles(target, rect, GetMultiSelect() >= 2);
}

// A state bitmap goes into the cache as it is; a drawn item as a picture when its quality
// asks for one, else as the mask of what differs from the item's back colour.
void CControlBase::CompileImages(CGUIEXDC* target, int rotate, int blueHigh) {
  CCompileExImageMG& images = CCompileExImageMG::GetInstance();
  const int count = GetItemCount();
  // What lies beneath the control is copied over each item's whole surface when the target
  // holds all of it.
  const CRect place(GetX(), GetY(), GetX() + GetWidth(), GetY() + GetHeight());
  const bool covered = HoldsWhole(target, place.left, place.top, place.Width(), place.Height());
  std::uint32_t style = 0;
  bool styleAsked = false;
  for (int i = 0; i < count; ++i) {
    std::string itemKey;
    if (!HasStateImageData(i) && DrawsItemWhole(i)) {
      if (!styleAsked) style = ItemPictureStyle();
      styleAsked = true;
      if (style) itemKey = images.ItemPictureKey(style, i, rotate, blueHigh);
    }
    if (const CCompileExImageMG::tagItemPicture* kept = images.FindItemPicture(itemKey)) {
      images.AddItemPicture(this, i, *kept);
      continue;
    }
    POSITION position = nullptr;
    CGUIEXDC* surface = images.AddControlImage(this, i, &position, nullptr, nullptr, covered);
    if (!surface) continue;
    CRect rect(place);
    if (HasStateImageData(i)) {
      BYTE* data = nullptr;
      UINT size = 0;
      GetStateImageData(i, data, size);
      if (!images.SetFileData(position, rect, data, size)) delete[] data;
      images.ReleaseSurface(position);
      continue;
    }
    BlitCache(surface, target, rect);
    SetCurrentItem(i);
    // An item kept whole is not offered to the drawing memo as well: a bar's hundreds of
    // items would fill it, to no use.
    if (itemKey.empty()) DrawDesignRemembered(surface, 0, 0);
    else DrawDesign(surface, 0, 0);
    GetAreaRect(i, rect);
    int quality = 0;
    const bool pixels = !rect.IsRectEmpty() && GetImageQuality(i, quality) == 1;
    if (pixels) images.UpdateImage(position, rect, rotate, blueHigh);
    else if (!rect.IsRectEmpty()) images.RenderMask(position, rect, GetItemBackColor(i));
    images.KeepItemPicture(itemKey, position, pixels && !images.IsJpegMode());
    images.ReleaseSurface(position);
  }
  SetCurrentItem(-1);
  if (!IsMessageBox()) return;
  RECT overlay{0, 0, 0, 0};
  LayoutOverlay(overlay, 1);
  POSITION position = nullptr;
  CGUIEXDC* surface = images.AddControlImage(this, count, &position, nullptr, &overlay);
  if (!surface) return;
  const int width = overlay.right - overlay.left;
  const int height = overlay.bottom - overlay.top;
  DrawOverlayContent(surface, width, height, 1);
  int quality = 0;
  if (GetImageQuality(count, quality) == 1) images.UpdateImage(position, CRect(0, 0, width, height), rotate, blueHigh);
}
