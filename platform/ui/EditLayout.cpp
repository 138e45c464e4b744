#include "platform/ui/EditLayout.h"

#include <algorithm>

#include "platform/gdi/GdiText.h"
#include "platform/win/CodePage.h"

namespace platform::ui {

namespace {

struct HardLine {
  std::size_t end = 0;   // where the break starts (the text's size for the last line)
  std::size_t next = 0;  // where the following line starts; 0 when there is none
};

HardLine FindHardLine(const std::string& text, std::size_t from, bool lenient) {
  // No trail byte of a double-byte character is "\r" or "\n": bytes can be read one by one.
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return {i, i + 2};
    if (lenient && (text[i] == '\r' || text[i] == '\n')) return {i, i + 1};
  }
  return {text.size(), 0};
}

// The character boundaries after `from`, up to and including `to`.
std::vector<std::size_t> Boundaries(const std::string& text, std::size_t from, std::size_t to) {
  std::vector<std::size_t> ends;
  for (std::size_t i = from; i < to;) {
    i += (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < to) ? 2 : 1;
    ends.push_back(i);
  }
  return ends;
}

// Where the first soft line of [from, to) ends: after the last blank that fits (blanks
// that follow it hang at the line's end), else after the most characters that fit, and
// never before the first character.
std::size_t SoftBreak(HDC dc, const EditShownText& shown, std::size_t from, std::size_t to, int width) {
  const std::string& text = *shown.ansi;
  const std::vector<std::size_t> ends = Boundaries(text, from, to);
  std::size_t low = 0;  // ends[low] always belongs to the line
  std::size_t high = ends.size() - 1;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (shown.Width(dc, from, ends[middle]) <= width)
      low = middle;
    else
      high = middle - 1;
  }
  const std::size_t fits = ends[low];
  std::size_t blank = fits;
  while (blank > from && text[blank] != ' ' && text[blank - 1] != ' ') --blank;
  if (blank == from) return fits;
  while (blank < to && text[blank] == ' ') ++blank;
  return blank;
}

void AddWrapped(HDC dc, const EditShownText& shown, std::size_t from, std::size_t to, int width,
                std::vector<EditLine>& lines) {
  while (to - from > 0 && shown.Width(dc, from, to) > width) {
    const std::size_t cut = SoftBreak(dc, shown, from, to, width);
    if (cut >= to) break;
    lines.push_back({from, cut});
    from = cut;
  }
  lines.push_back({from, to});
}

// Where the hard line that holds `offset` starts. A break that ends right before `offset`
// is not trusted: the change may have made "\r" and "\n" one break.
std::size_t HardLineStart(const std::string& text, std::size_t offset, bool lenient) {
  for (std::size_t i = std::min(offset, text.size()); i >= 2; --i) {
    const std::size_t at = i - 2;  // the last byte of a break before offset - 1
    if (text[at] == '\n' && (lenient || (at > 0 && text[at - 1] == '\r'))) return at + 1;
    if (lenient && text[at] == '\r' && text[at + 1] != '\n') return at + 1;
  }
  return 0;
}

void AddLinesFrom(HDC dc, const std::string& text, const EditLayoutRules& rules, std::size_t start,
                  std::vector<EditLine>& lines) {
  const EditShownText shown = rules.shown ? *rules.shown : ShownTextOf(text, nullptr, nullptr);
  for (;;) {
    const HardLine hard = FindHardLine(text, start, rules.lenientBreaks);
    if (rules.wrap)
      AddWrapped(dc, shown, start, hard.end, std::max(rules.width, 1), lines);
    else
      lines.push_back({start, hard.end});
    if (!hard.next) return;
    start = hard.next;
  }
}

}  // namespace

int EditShownText::Width(HDC dc, std::size_t from, std::size_t to) const {
  if (to <= from || !ansi) return 0;
  SIZE extent{};
  if (!wide || !wideOfAnsi) {
    GetTextExtentPoint32A(dc, ansi->data() + from, static_cast<int>(to - from), &extent);
    return extent.cx;
  }
  const std::size_t start = (*wideOfAnsi)[from];
  GetTextExtentPoint32W(dc, wide->data() + start, static_cast<int>((*wideOfAnsi)[to] - start), &extent);
  return extent.cx;
}

void EditShownText::Draw(HDC dc, std::size_t from, std::size_t to, RECT rect, UINT format) const {
  if (to <= from || !ansi) return;
  if (!wide || !wideOfAnsi) {
    DrawTextA(dc, ansi->data() + from, static_cast<int>(to - from), &rect, format);
    return;
  }
  const std::size_t start = (*wideOfAnsi)[from];
  DrawTextW(dc, wide->data() + start, static_cast<int>((*wideOfAnsi)[to] - start), &rect, format);
}

EditShownText ShownTextOf(const std::string& ansi, const std::u16string* wide, const std::vector<std::size_t>* wideOfAnsi) {
  EditShownText shown;
  shown.ansi = &ansi;
  // A table that does not cover the text (never filled) leaves the ANSI bytes shown.
  if (wide && wideOfAnsi && wideOfAnsi->size() == ansi.size() + 1) {
    shown.wide = wide;
    shown.wideOfAnsi = wideOfAnsi;
  }
  return shown;
}

std::vector<EditLine> LayOutEditText(HDC dc, const std::string& text, const EditLayoutRules& rules) {
  std::vector<EditLine> lines;
  AddLinesFrom(dc, text, rules, 0, lines);
  return lines;
}

void LayOutEditTextAgain(HDC dc, const std::string& text, const EditLayoutRules& rules, std::size_t changedFrom,
                         std::vector<EditLine>& lines) {
  const std::size_t start = HardLineStart(text, changedFrom, rules.lenientBreaks);
  const auto kept = std::lower_bound(lines.begin(), lines.end(), start,
                                     [](const EditLine& line, std::size_t value) { return line.start < value; });
  lines.erase(kept, lines.end());
  AddLinesFrom(dc, text, rules, start, lines);
}

std::size_t LineOfOffset(const std::vector<EditLine>& lines, std::size_t offset) {
  const auto after = std::upper_bound(lines.begin(), lines.end(), offset,
                                      [](std::size_t value, const EditLine& line) { return value < line.start; });
  if (after == lines.begin()) return 0;
  return static_cast<std::size_t>(after - lines.begin()) - 1;
}

}  // namespace platform::ui
