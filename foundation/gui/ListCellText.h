// How the report list reads its narrow cell texts as UTF-16, and where it puts a picture in
// a cell.
#pragma once

#include "platform/win/Geometry.h"
#include "platform/win/StringW.h"

namespace COM_GUI_EX {

// Markers decoded through the project's string table, plain text converted from the system
// code page; an unknown string-table id gives an empty text.
CStringW DecodeCellText(LPCSTR text);

// A string-table reference anywhere in the text is resolved from its 20 characters, and the
// text from position 20 on is appended as plain text; without one, as DecodeCellText. Only
// the text's own characters are read, however short it is.
CStringW ConvertCellTextReferenceAware(LPCSTR text);

// The largest rectangle of the picture's proportions centred in the cell; empty for a picture
// without pixels.
CRect FitImageInCell(int imageWidth, int imageHeight, const CRect& cell);

}  // namespace COM_GUI_EX
