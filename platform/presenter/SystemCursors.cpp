/*
 * Keeps the display's mouse pointer in step with the layer's current cursor. Follow, run at the
 * end of each pump, acts only when the cursor handle changes: a resource cursor gets an SDL cursor
 * built from its picture, another one a system shape looked up by id. Both kinds are made on first
 * use and kept in maps until the destructor frees them, so the object must go before SDL's video
 * subsystem shuts down.
 */
#include "platform/presenter/SystemCursors.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>

#include "platform/gdi/Surface.h"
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
  // The ids are small integers carried in a pointer type, so the pointer's value is compared and
  // never read as a string.
  for (const CursorShape& entry : kShapes)
    if (static_cast<WORD>(reinterpret_cast<ULONG_PTR>(entry.id)) == cursorId) return entry.shape;
  return SDL_SYSTEM_CURSOR_ARROW;
}

// On false, `shape` is left as the caller had it.
bool ShapeOfResourceCursor(HCURSOR cursor, ResourceCursorShape& shape) {
  platform::ui::CursorPicture picture;
  if (!platform::ui::ResourceCursorPicture(cursor, picture)) return false;
  shape = ResourceCursorShape{picture.picture->Width(), picture.picture->Height(), picture.hotSpot};
  return true;
}

CSystemCursors::~CSystemCursors() {
  for (auto& [shape, cursor] : m_cursors) SDL_FreeCursor(cursor);
  for (auto& [handle, cursor] : m_resourceCursors) SDL_FreeCursor(cursor);
}

SDL_Cursor* CSystemCursors::ResourceCursorFor(HCURSOR handle) {
  const auto it = m_resourceCursors.find(handle);
  if (it != m_resourceCursors.end()) return it->second;
  platform::ui::CursorPicture picture;
  SDL_Cursor* cursor = nullptr;
  if (platform::ui::ResourceCursorPicture(handle, picture)) {
    const CSurface& pixels = *picture.picture;
    // The surface borrows the pixels without copying, so `picture` must live until the surface is
    // freed; the colour cursor keeps its own copy.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<BYTE*>(pixels.Bits()), pixels.Width(),
                                                              pixels.Height(), 32, pixels.Stride(),
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      cursor = SDL_CreateColorCursor(surface, picture.hotSpot.x, picture.hotSpot.y);
      SDL_FreeSurface(surface);
    }
  }
  m_resourceCursors[handle] = cursor;  // a cursor that cannot be made is not tried again
  return cursor;
}

SDL_Cursor* CSystemCursors::CursorFor(int systemShape) {
  const auto it = m_cursors.find(systemShape);
  if (it != m_cursors.end()) return it->second;
  SDL_Cursor* cursor = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(systemShape));
  // A failure is not stored, so the next request for this shape tries again.
  if (cursor) m_cursors[systemShape] = cursor;
  return cursor;
}

void CSystemCursors::Follow() {
  const HCURSOR current = GetCursor();
  // m_any lets the first call through whatever m_shown holds.
  if (m_any && current == m_shown) return;
  m_any = true;
  m_shown = current;
  if (!current) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* cursor = platform::ui::IsResourceCursor(current) ? ResourceCursorFor(current) : nullptr;
  // A resource cursor without an SDL cursor passes id 0, which is not in the table and so gives
  // the arrow.
  if (!cursor) cursor = CursorFor(SystemShapeOfCursorId(platform::ui::IsResourceCursor(current) ? 0 : platform::ui::CursorId(current)));
  if (cursor) SDL_SetCursor(cursor);
  // Undoes the hiding that an earlier null cursor caused.
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace platform::presenter
