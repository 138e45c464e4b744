// CGdiObject, the framework's owner of a GDI handle, and the base of CPen, CBrush, CFont and
// CBitmap. An object deletes its handle when destroyed unless detached. FromHandle gives a
// temporary wrapper that does not
// own the handle; temporaries belong to the calling thread and live until DeleteTempMap or
// the thread's end, as the framework's temporary map does.
#pragma once

#include "platform/gdi/GdiTypes.h"

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }  // NOLINT: converts as the framework's does
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID buffer) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int index);

  static CGdiObject* FromHandle(HGDIOBJ object);
  static void DeleteTempMap();

  HGDIOBJ m_hObject = nullptr;

 protected:
  // The calling thread's temporary wrapper of kind T for a handle, made on first request.
  template <typename T>
  static T* Temporary(HGDIOBJ object, int kind) {
    if (!object) return nullptr;
    if (CGdiObject* found = FindTemporary(object, kind)) return static_cast<T*>(found);
    T* made = new T();
    made->m_hObject = object;
    KeepTemporary(object, kind, made);
    return made;
  }

 private:
  static CGdiObject* FindTemporary(HGDIOBJ object, int kind);
  static void KeepTemporary(HGDIOBJ object, int kind, CGdiObject* wrapper);
};

