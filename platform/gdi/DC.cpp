/*
 * Forwards drawing, selection and text calls to the GDI functions on the held m_hDC. A CDC either
 * owns its handle, through Attach or CreateCompatibleDC, and deletes it in the destructor, or is a
 * non-owning wrapper that FromHandle keeps in a per-thread map. Those wrappers live until
 * DeleteTempMap clears the map, which the thread's idle work does. The selecting methods hand back
 * the previously selected object as a wrapper, so a caller can select it again when done.
 */
#include "platform/gdi/DC.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/win/String.h"

namespace {

std::map<HDC, std::unique_ptr<CDC>>& TempDcMap() {
  // One map for each thread, so lookups need no lock and DeleteTempMap clears only the calling
  // thread's wrappers.
  thread_local std::map<HDC, std::unique_ptr<CDC>> map;
  return map;
}

}  // namespace

CDC::~CDC() {
  // Wrappers made by FromHandle have m_owned false and leave their handle alone.
  if (m_owned) DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
  // A failed creation arrives here as null and leaves the object unchanged, so CreateCompatibleDC
  // can return this result directly.
  if (!dc) return FALSE;
  m_hDC = dc;
  m_owned = true;
  return TRUE;
}

HDC CDC::Detach() {
  // Ownership is given up together with the handle; the caller must now delete it, and the
  // destructor does nothing.
  m_owned = false;
  return std::exchange(m_hDC, nullptr);
}

BOOL CDC::CreateCompatibleDC(CDC* reference) {
  return Attach(::CreateCompatibleDC(reference ? reference->GetSafeHdc() : nullptr));
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach clears the handle and the ownership before the deletion, so neither a second call nor
  // the destructor deletes it again.
  return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  auto& map = TempDcMap();
  auto found = map.find(dc);
  // The same handle gives the same CDC until the map is cleared.
  if (found != map.end()) return found->second.get();
  auto wrapper = std::make_unique<CDC>();
  // Set directly and not through Attach, which would make the wrapper delete a handle that belongs
  // to someone else.
  wrapper->m_hDC = dc;  // not owned
  CDC* raw = wrapper.get();
  map.emplace(dc, std::move(wrapper));
  return raw;
}

// Every pointer FromHandle returned on this thread dangles after this; the device contexts
// themselves stay, as the wrappers do not own them.
void CDC::DeleteTempMap() { TempDcMap().clear(); }

CPen* CDC::SelectObject(CPen* pen) {
  // The object being replaced is returned so that the caller can put it back, which must happen
  // before its own pen is deleted. A null pen is passed on as a null handle.
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// The returned number identifies the saved state for RestoreDC, which also takes negative numbers
// counted back from the latest state: -1 is the last one saved.
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

CPoint CDC::SetViewportOrg(int x, int y) {
  // Zeroed first, so a failing call returns (0, 0) and not stray values.
  POINT previous{};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}

CPoint CDC::GetViewportOrg() const {
  POINT origin{};
  ::GetViewportOrgEx(m_hDC, &origin);
  return CPoint(origin);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
  return CPoint(previous);
}

int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
UINT CDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
int CDC::SetArcDirection(int direction) { return ::SetArcDirection(m_hDC, direction); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{0, 0};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return ::Arc(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}
BOOL CDC::Arc(LPCRECT rect, POINT start, POINT end) {
  // The rectangle bounds the whole ellipse, and the two points only set the directions in which
  // the arc starts and ends. The pointer is read here, so it must not be null.
  return ::Arc(m_hDC, rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}
void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
}
// Draws no text: ETO_OPAQUE alone fills the rectangle with the background colour. That colour
// stays set in the device context afterwards, so a caller that needs the old one must restore it.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
  // Turns a size into edges: (10, 20) with width 30 and height 40 becomes 10, 20, 40, 60. The
  // right and bottom edges are not filled.
  RECT rect{x, y, x + width, y + height};
  FillSolidRect(&rect, color);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
  // A null source is passed on as a null handle, which suits raster operations that read no
  // source.
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, sourceWidth,
                      sourceHeight, rop);
}
BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                         int sourceHeight, UINT transparentColor) {
  return ::TransparentBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, sourceWidth,
                          sourceHeight, transparentColor);
}
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length) { return ::TextOutA(m_hDC, x, y, text, length); }
BOOL CDC::TextOut(int x, int y, const CString& text) {
  // The length comes from the string object, so the text is not measured again by its terminator.
  return ::TextOutA(m_hDC, x, y, static_cast<LPCSTR>(text), text.GetLength());
}
int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
  // With DT_CALCRECT in the format nothing is drawn and the rectangle is changed to fit the text.
  return ::DrawTextA(m_hDC, text, length, rect, format);
}
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return ::DrawTextA(m_hDC, static_cast<LPCSTR>(text), text.GetLength(), rect, format);
}
CSize CDC::GetTextExtent(LPCSTR text, int length) const {
  // Starts at zero, so a failed measurement gives an empty size.
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(m_hDC, text, length, &size);
  return size;
}
CSize CDC::GetTextExtent(const CString& text) const {
  return GetTextExtent(static_cast<LPCSTR>(text), text.GetLength());
}
BOOL CDC::GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }
