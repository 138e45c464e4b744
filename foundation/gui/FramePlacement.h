// The rules by which the main frame reopens where it was closed: the saved normal rectangle
// is read back, checked against the screen, and turned into a show state. Kept apart from
// the frame window so that every decision can be checked without one.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CFramePlacement {
 public:
  // What the decision depends on besides the saved entries.
  struct Screen {
    int width = 0;
    int height = 0;
    int menuHeight = 0;
    int margin = 0;     // how much of the frame must stay on the screen
    int minHeight = 0;  // a shorter saved rectangle is not believed
    int minWidth = 0;   // a narrower one falls back to the default placement
  };

  struct Decision {
    RECT normal{};
    UINT showCmd = 0;
    UINT flags = 0;
    bool defaultPlacement = false;
  };

  // The saved rectangle: four integers (left, top, right, bottom) separated by spaces or
  // commas, as the profile has always held them ("0100 0100 1500 0900"). Anything else is
  // refused and `rect` is left alone.
  static bool ParseRect(LPCSTR text, RECT* rect);
  static CString FormatRect(const RECT& rect);

  // `current` is the frame's window size, which the default placement centres.
  static Decision Decide(LPCSTR savedRect, int icon, int max, const Screen& screen, SIZE current);

 private:
  static bool IsPlausible(const RECT& rect, const Screen& screen);
  static void ChooseShowState(Decision& decision, int icon, int max);
};
