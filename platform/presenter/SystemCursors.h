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

  std::map<int, SDL_Cursor*> m_cursors;
  HCURSOR m_shown = nullptr;
  bool m_any = false;
};

// The display's system shape (SDL_SystemCursor) for a standard cursor id (IDC_* number);
// the arrow for ids and cursor resources the display has no shape for.
int SystemShapeOfCursorId(WORD cursorId);

}  // namespace platform::presenter
