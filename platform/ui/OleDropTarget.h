// A window's drop target: registered for the window, asked by drags of this process.
#pragma once

#include "platform/ui/OleDataObject.h"
#include "platform/win/Geometry.h"

class CWnd;

class COleDropTarget : public CCmdTarget {
 public:
  COleDropTarget() = default;
  ~COleDropTarget() override;
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // FALSE when the window already has a target.
  BOOL Register(CWnd* window);
  void Revoke();

  // Points are in the window's client coordinates. By default nothing is accepted.
  virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave(CWnd* window);
  virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);

  // The registered target of a window or of its nearest ancestor that has one.
  static COleDropTarget* TargetAt(HWND hwnd, HWND* targetWindow);

 private:
  HWND m_hwnd = nullptr;
};
