// A small memory DC with a white 32-bit bitmap for pixel tests, and its picture as text rows:
// '.' white, '#' black, 'r' red, 'g' grey (128), '?' anything else.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"

namespace test {

// Owns a memory DC and the bitmap selected into it, so that a test draws through Dc() and then
// reads the pixels back with Picture() or Count(). The constructor ends by clearing the surface to
// white, and the destructor undoes the setup. Copying is deleted because two owners would free the
// same handles.
class GdiCanvas {
 public:
  GdiCanvas(int width, int height) : m_width(width), m_height(height) {
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a bitmap compatible with a new memory DC would be
    // monochrome.
    m_bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    m_previous = SelectObject(m_dc, m_bitmap);
    Clear(RGB(255, 255, 255));
  }
  ~GdiCanvas() {
    // GDI does not delete a bitmap that is still selected, so the previous one goes back first.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  HDC Dc() const { return m_dc; }
  HBITMAP Bitmap() const { return m_bitmap; }

  void Clear(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, m_width, m_height};
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
  }

  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < m_height; ++y) {
      std::string row;
      for (int x = 0; x < m_width; ++x) row += Symbol(GetPixel(m_dc, x, y));
      rows.push_back(row);
    }
    return rows;
  }

  int Count(COLORREF color) const {
    int count = 0;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) count += GetPixel(m_dc, x, y) == color;
    return count;
  }

  static char Symbol(COLORREF color) {
    switch (color) {
      case RGB(255, 255, 255): return '.';
      case RGB(0, 0, 0): return '#';
      case RGB(255, 0, 0): return 'r';
      case RGB(128, 128, 128): return 'g';
      default: return '?';
    }
  }

 private:
  int m_width;
  int m_height;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_previous;
};

}  // namespace test
