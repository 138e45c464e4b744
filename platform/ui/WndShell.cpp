// CWnd's members for dropped files and device changes.
#include "platform/ui/DropFiles.h"
#include "platform/ui/Wnd.h"

void CWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(m_hWnd, accept); }

void CWnd::OnDropFiles(HDROP) { Default(); }

BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
