#include "platform/presenter/SystemCursors.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>

#include "platform/ui/Cursor.h"

namespace platform::presenter {

namespace {

struct CursorShape {
  LPCSTR id;
  SDL_SystemCursor shape;
};

const CursorShape kShapes[] = {
    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},       {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
    {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},         {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE}, {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
    {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},     {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},
    {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},   {IDC_NO, SDL_SYSTEM_CURSOR_NO},
    {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},         {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW},
};

}  // namespace

int SystemShapeOfCursorId(WORD cursorId) {
  for (const CursorShape& entry : kShapes)
    if (static_cast<WORD>(reinterpret_cast<ULONG_PTR>(entry.id)) == cursorId) return entry.shape;
  return SDL_SYSTEM_CURSOR_ARROW;
}

CSystemCursors::~CSystemCursors() {
  for (auto& [shape, cursor] : m_cursors) SDL_FreeCursor(cursor);
}

SDL_Cursor* CSystemCursors::CursorFor(int systemShape) {
  const auto it = m_cursors.find(systemShape);
  if (it != m_cursors.end()) return it->second;
  SDL_Cursor* cursor = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(systemShape));
  if (cursor) m_cursors[systemShape] = cursor;
  return cursor;
}

void CSystemCursors::Follow() {
  const HCURSOR current = GetCursor();
  if (m_any && current == m_shown) return;
  m_any = true;
  m_shown = current;
  if (!current) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  const WORD id = platform::ui::IsResourceCursor(current) ? 0 : platform::ui::CursorId(current);
  if (SDL_Cursor* cursor = CursorFor(SystemShapeOfCursorId(id))) SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace platform::presenter
