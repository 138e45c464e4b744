/*
 * Creates solid brushes for CBrush and finds wrappers for existing handles.
 */
#include "platform/gdi/Brush.h"

#include "platform/gdi/GdiObjects.h"

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return Temporary<CBrush>(brush, OBJ_BRUSH); }
