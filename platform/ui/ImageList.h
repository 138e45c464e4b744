// The framework's image list: owns an HIMAGELIST (ImageListApi.h) and destroys it with itself.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/ImageListApi.h"
#include "platform/win/Geometry.h"

class CBitmap;
class CDC;

class CImageList {
 public:
  CImageList() = default;
  virtual ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: converts as the framework's does
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  // The object that owns the list, else a wrapper that lives as long as the thread and never
  // destroys the list; null for a null handle.
  static CImageList* FromHandle(HIMAGELIST list);

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // A bitmap resource cut into pictures `cx` wide; `maskColor` (CLR_NONE for none) turns
  // transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF maskColor);
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColor);
  BOOL Replace(int index, CBitmap* image, CBitmap* mask);
  BOOL Remove(int index);
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
  BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
  COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  BOOL Draw(CDC* dc, int index, POINT point, UINT style);
};
