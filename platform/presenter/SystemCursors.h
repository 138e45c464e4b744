// The cursor the layer sets (SetCursor, WM_SETCURSOR) as the display's system cursor.
#pragma once

#include <map>

#include "platform/ui/WindowTypes.h"

struct SDL_Cursor;

namespace platform::presenter {

class CSystemCursors {
 public:
  CSystemCursors() = default;
  ~CSystemCursors();
  CSystemCursors(const CSystemCursors&) = delete;
  CSystemCursors& operator=(const CSystemCursors&) = delete;

  // Shows the shape of the layer's current cursor; hides the cursor when none is set.
  void Follow();

 private:
  SDL_Cursor* CursorFor(int systemShape);
  SDL_Cursor* ResourceCursorFor(HCURSOR cursor);

  std::map<int, SDL_Cursor*> m_cursors;
  std::map<HCURSOR, SDL_Cursor*> m_resourceCursors;  // made once, from the cursor's picture
  HCURSOR m_shown = nullptr;
  bool m_any = false;
};

// The picture the display is given for a resource cursor: its size and hot spot, for tests.
struct ResourceCursorShape {
  int width = 0;
  int height = 0;
  POINT hotSpot{};
};
bool ShapeOfResourceCursor(HCURSOR cursor, ResourceCursorShape& shape);

// The display's system shape (SDL_SystemCursor) for a standard cursor id (IDC_* number);
// the arrow for ids and cursor resources the display has no shape for.
int SystemShapeOfCursorId(WORD cursorId);

}  // namespace platform::presenter
