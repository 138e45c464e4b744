// CBitmap, the framework's owner of a GDI bitmap (GdiObject.h); LoadBitmap reads RT_BITMAP
// resources of the running executable.
#pragma once

#include "platform/gdi/GdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
 public:
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // Its pixels left as they come (CreateUnclearedBitmap): the caller paints every one.
  BOOL CreateUnclearedBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCSTR name);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  DWORD GetBitmapBits(DWORD size, LPVOID bits) const;
  DWORD SetBitmapBits(DWORD size, const void* bits);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
  static CBitmap* FromHandle(HBITMAP bitmap);
};
