/*
 * Turns a saved rectangle text and two saved flags into the placement a frame opens with. Decide
 * parses the text, tests the result against the screen, falls back to a centred rectangle when
 * either step fails or the width is too small, and picks the show state last, because that depends
 * on whether the fallback was taken. All state travels in the arguments and the returned Decision.
 */
#include "foundation/gui/FramePlacement.h"

#include <cstdio>

#include "platform/ui/WindowPlacement.h"

namespace {

// Profile values are the user's to edit: no more digits than fit an int comfortably.
constexpr int kMaxDigits = 7;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

const char* SkipSeparators(const char* p) {
  while (IsSeparator(*p)) ++p;
  return p;
}

// One optionally signed decimal integer; null when there is none.
const char* ReadInteger(const char* p, LONG* value) {
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  int digits = 0;
  LONG result = 0;
  while (*p >= '0' && *p <= '9') {
    // Leading zeros count too, so "00000100" is refused; seven digits end at 9999999, which keeps
    // the multiplication below far from overflow.
    if (++digits > kMaxDigits) return nullptr;
    result = result * 10 + (*p++ - '0');
  }
  if (digits == 0) return nullptr;
  *value = negative ? -result : result;
  return p;
}

}  // namespace

bool CFramePlacement::ParseRect(LPCSTR text, RECT* rect) {
  if (!text || !rect) return false;
  LONG values[4] = {};
  const char* p = SkipSeparators(text);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      const char* next = SkipSeparators(p);
      // Without a separator "100-50" would otherwise pass as two numbers, since a sign can start
      // the next one.
      if (next == p) return false;
      p = next;
    }
    p = ReadInteger(p, &values[i]);
    if (!p) return false;
  }
  while (IsSeparator(*p) || *p == '\r' || *p == '\n') ++p;
  if (*p) return false;
  *rect = RECT{values[0], values[1], values[2], values[3]};
  return true;
}

CString CFramePlacement::FormatRect(const RECT& rect) {
  char text[64] = {};
  // Padding counts the sign, so -8 becomes "-008"; ReadInteger always reads decimal, and leading
  // zeros do no harm.
  std::snprintf(text, sizeof text, "%04d %04d %04d %04d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                static_cast<int>(rect.right), static_cast<int>(rect.bottom));
  return CString(text);
}

// With a width of 1920 and a margin of 50, a left edge up to 1870 and a right edge from 50 pass.
// Width is left to Decide.
bool CFramePlacement::IsPlausible(const RECT& rect, const Screen& screen) {
  const int latestLeft = screen.width - screen.margin;
  const int latestTop = screen.height - screen.margin - screen.menuHeight;
  if (rect.left > latestLeft || rect.right < screen.margin) return false;
  if (rect.top > latestTop || rect.bottom < screen.margin) return false;
  return rect.bottom - rect.top >= screen.minHeight;
}

CFramePlacement::Decision CFramePlacement::Decide(LPCSTR savedRect, int icon, int max, const Screen& screen,
                                                  SIZE current) {
  Decision decision;
  RECT rect{};
  // A refused rectangle leaves normal all zero, so its width of 0 falls below any positive
  // minWidth and leads to the default.
  if (savedRect && savedRect[0] && ParseRect(savedRect, &rect) && IsPlausible(rect, screen)) decision.normal = rect;
  if (decision.normal.right - decision.normal.left < screen.minWidth) {
    // A frame 1000 wide on a 1920 screen gets x = 460 and right = 1460.
    const LONG x = (screen.width - current.cx) / 2;
    const LONG y = (screen.height - current.cy) / 2;
    decision.normal = RECT{x, y, x + current.cx, y + current.cy};
    decision.defaultPlacement = true;
  }
  ChooseShowState(decision, icon, max);
  return decision;
}

void CFramePlacement::ChooseShowState(Decision& decision, int icon, int max) {
  // Tested first, so the saved icon and max values count only with an accepted rectangle.
  if (decision.defaultPlacement) {
    decision.showCmd = SW_SHOWMAXIMIZED;
    decision.flags = WPF_RESTORETOMAXIMIZED;
  } else if (icon) {
    decision.showCmd = SW_SHOWMINNOACTIVE;
    // A frame minimised while maximised remembers that here, and restoring it maximises it again.
    decision.flags = max ? WPF_RESTORETOMAXIMIZED : WPF_SETMINPOSITION;
  } else if (max) {
    decision.showCmd = SW_SHOWMAXIMIZED;
    decision.flags = WPF_RESTORETOMAXIMIZED;
  } else {
    decision.showCmd = SW_SHOWNORMAL;
    decision.flags = WPF_SETMINPOSITION;
  }
}
