// The font table of a first-generation panel's image. No control of that generation brings
// a font of its own, so the table is always empty.
#pragma once

#include "platform/win/WinTypes.h"

class ucGUIFontCompile {
 public:
  ucGUIFontCompile() = default;
  virtual ~ucGUIFontCompile() = default;

  // The table as a new[] block; with no font, 0 bytes and no block.
  UINT Compile(BYTE** block, UINT* size);
};
