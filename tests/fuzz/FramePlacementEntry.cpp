// The main frame's saved rectangle from the profile, and the placement decided from it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzEntry.h"
#include "foundation/gui/FramePlacement.h"

extern const FuzzToken kFramePlacementTokens[] = {" "sv, ","sv, "-"sv, "0100"sv, "1500"sv, "99999999"sv, "\r\n"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "frame placement: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzParseFramePlacement(const std::uint8_t* data, std::size_t size) {
  // The buffer has no terminating zero, so it is copied into a string before c_str is used. A zero
  // byte inside the input ends the text early for the parser.
  const std::string text(reinterpret_cast<const char*>(data), size);
  RECT rect{};
  // Only text that parses is checked for the round trip; text that does not still goes on to
  // Decide below.
  if (CFramePlacement::ParseRect(text.c_str(), &rect)) {
    RECT again{};
    const CString written = CFramePlacement::FormatRect(rect);
    if (!CFramePlacement::ParseRect(written, &again)) Fail("a read rectangle is not written readably");
    if (again.left != rect.left || again.top != rect.top || again.right != rect.right || again.bottom != rect.bottom)
      Fail("the written rectangle reads back otherwise");
  }
  const CFramePlacement::Screen screen{1920, 1080, 19, 100, 600, 1260};
  const CFramePlacement::Decision decision = CFramePlacement::Decide(text.c_str(), 0, 0, screen, SIZE{1000, 700});
  // A width below minWidth is allowed only when the decision is marked as the default placement,
  // which shows the saved text was not followed.
  if (decision.normal.right - decision.normal.left < screen.minWidth && !decision.defaultPlacement)
    Fail("a narrow rectangle was believed");
}
