// The stock objects (GetStockObject) and the 1×1 monochrome bitmap of a new memory DC. They are
// made once, on first use, and live until exit.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform {

// Null for an index that names no stock object.
HGDIOBJ StockObjectHandle(int index);
HGDIOBJ DefaultBitmapHandle();

}  // namespace platform
