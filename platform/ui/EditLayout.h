// How a multi-line edit's text falls into the lines it shows: hard breaks at "\r\n" (a rich
// edit also breaks at a lone "\r" or "\n") and, when the edit wraps, soft breaks after the
// last blank that fits, or between characters when a word is wider than the line. Offsets
// are bytes of the ANSI text and never split a double-byte character. Not for use outside
// platform/ui.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

struct EditLine {
  std::size_t start = 0;
  std::size_t end = 0;  // the shown characters end here; a line break (if any) follows
};

// What a range of the edit's ANSI text shows. A Unicode edit keeps its text in UTF-16 and
// lays it out on the ANSI text made from it, where a character the code page cannot hold is
// one "?": its ranges are measured and drawn as the UTF-16 characters they stand for.
struct EditShownText {
  const std::string* ansi = nullptr;
  const std::u16string* wide = nullptr;                  // null for an ANSI edit
  const std::vector<std::size_t>* wideOfAnsi = nullptr;  // ANSI offset -> UTF-16 offset

  int Width(HDC dc, std::size_t from, std::size_t to) const;
  // Draws [from, to) in `rect` (DrawText's format).
  void Draw(HDC dc, std::size_t from, std::size_t to, RECT rect, UINT format) const;
};

// The ANSI edit's own bytes, or the UTF-16 text of a Unicode edit's state.
EditShownText ShownTextOf(const std::string& ansi, const std::u16string* wide, const std::vector<std::size_t>* wideOfAnsi);

struct EditLayoutRules {
  int width = 0;            // the room for a line, in pixels
  bool wrap = false;        // soft breaks where a line would be wider than `width`
  bool lenientBreaks = false;  // a lone "\r" or "\n" breaks too
  // Measures for a Unicode edit; null measures the ANSI text.
  const EditShownText* shown = nullptr;
};

// Always at least one line; text that ends with a break ends with an empty line.
std::vector<EditLine> LayOutEditText(HDC dc, const std::string& text, const EditLayoutRules& rules);
// Lays out again only from the line that holds `changedFrom` (the text before it is as it
// was when `lines` were made), so appending to a long log costs only its last lines.
void LayOutEditTextAgain(HDC dc, const std::string& text, const EditLayoutRules& rules, std::size_t changedFrom,
                         std::vector<EditLine>& lines);
// The line that shows `offset`: an offset where a soft break falls belongs to the next line.
std::size_t LineOfOffset(const std::vector<EditLine>& lines, std::size_t offset);

}  // namespace platform::ui
