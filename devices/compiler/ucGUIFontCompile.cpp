/*
 * Clears whichever outputs the caller passed and reports zero bytes.
 */
#include "devices/compiler/ucGUIFontCompile.h"

UINT ucGUIFontCompile::Compile(BYTE** block, UINT* size) {
  if (block) *block = nullptr;
  if (size) *size = 0;
  return 0;
}
