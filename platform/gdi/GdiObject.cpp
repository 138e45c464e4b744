#include "platform/gdi/GdiObject.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/win/MulDiv.h"

namespace {

// Temporaries own nothing: their handle is let go before they are destroyed.
struct ReleaseTemporary {
  void operator()(CGdiObject* wrapper) const {
    wrapper->m_hObject = nullptr;
    delete wrapper;
  }
};
using TemporaryObject = std::unique_ptr<CGdiObject, ReleaseTemporary>;

// The calling thread's temporary wrappers, by handle and kind of wrapper.
std::map<std::pair<HGDIOBJ, int>, TemporaryObject>& TempMap() {
  thread_local std::map<std::pair<HGDIOBJ, int>, TemporaryObject> map;
  return map;
}

template <typename T>
T* Temporary(HGDIOBJ object, int kind) {
  if (!object) return nullptr;
  auto& map = TempMap();
  auto found = map.find({object, kind});
  if (found != map.end()) return static_cast<T*>(found->second.get());
  T* raw = new T();
  raw->m_hObject = object;
  map.emplace(std::make_pair(object, kind), TemporaryObject(raw));
  return raw;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return Temporary<CGdiObject>(object, 0); }

void CGdiObject::DeleteTempMap() { TempMap().clear(); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
CPen* CPen::FromHandle(HPEN pen) { return Temporary<CPen>(pen, OBJ_PEN); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return Temporary<CBrush>(brush, OBJ_BRUSH); }

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR face) {
  return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc) {
  LOGFONTA font{};
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfHeight = pointSize;
  if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* font, CDC* dc) {
  if (!font) return FALSE;
  HDC measuring = dc ? dc->GetSafeHdc() : ::GetDC(nullptr);
  LOGFONTA pixels = *font;
  // Tenths of a point to pixels: 72 points an inch.
  int height = MulDiv(::GetDeviceCaps(measuring, LOGPIXELSY), font->lfHeight, 720);
  pixels.lfHeight = -(height < 0 ? -height : height);
  if (!dc) ::ReleaseDC(nullptr, measuring);
  return CreateFontIndirect(&pixels);
}

CFont* CFont::FromHandle(HFONT font) { return Temporary<CFont>(font, OBJ_FONT); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return dc ? Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height)) : FALSE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCE(id))); }
BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(::LoadBitmapA(nullptr, name)); }

DWORD CBitmap::GetBitmapBits(DWORD size, LPVOID bits) const {
  return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(size), bits));
}

DWORD CBitmap::SetBitmapBits(DWORD size, const void* bits) {
  return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), size, bits));
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return Temporary<CBitmap>(bitmap, OBJ_BITMAP); }
