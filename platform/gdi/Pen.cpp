/*
 * Attaches pens made by the global CreatePen, and turns an HPEN into a CPen.
 */
#include "platform/gdi/Pen.h"

#include "platform/gdi/GdiObjects.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
CPen* CPen::FromHandle(HPEN pen) { return Temporary<CPen>(pen, OBJ_PEN); }
