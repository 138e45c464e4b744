/*
 * Packs a toolbar command into a global memory block as text and runs an OLE drag with it.
 * DragToolbarCommand gets the block from MakeToolbarDragBlock and gives up with DROPEFFECT_NONE
 * when there is none.
 */
#include "foundation/gui/GUIEXToolbarDrag.h"

#include <cstdio>

#include "platform/ui/Clipboard.h"
#include "platform/win/GlobalMemory.h"

namespace COM_GUI_EX {

HGLOBAL MakeToolbarDragBlock(int command, int data) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kToolbarDragBlockSize);
  if (!block) return nullptr;
  auto* text = static_cast<char*>(GlobalLock(block));
  if (!text) {
    GlobalFree(block);
    return nullptr;
  }
  // The last byte stays zero whatever the numbers, so the text is always terminated.
  std::snprintf(text, kToolbarDragBlockSize - 1, "[TOOLBAR DRAG],CMD:%d,DATA:%d", command, data);
  GlobalUnlock(block);
  return block;
}

DROPEFFECT DragToolbarCommand(int command) {
  HGLOBAL block = MakeToolbarDragBlock(command, 0);
  if (!block) return DROPEFFECT_NONE;
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, block);
  const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  // The data source is reference counted, so it is released rather than deleted: a drop target may
  // still hold it.
  source->InternalRelease();
  return effect;
}

}  // namespace COM_GUI_EX
