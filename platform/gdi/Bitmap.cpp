/*
 * Wraps GDI bitmap calls in CBitmap. The creating and loading methods pass the new handle to
 * Attach and return its result, and the bit functions then work on the held m_hObject. FromHandle
 * goes the other way and gives a CBitmap for an existing handle.
 */
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  // A null device context gives FALSE without any bitmap being created.
  return dc ? Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height)) : FALSE;
}

BOOL CBitmap::CreateUnclearedBitmap(CDC* dc, int width, int height) {
  return dc ? Attach(::CreateUnclearedBitmap(dc->GetSafeHdc(), width, height)) : FALSE;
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
