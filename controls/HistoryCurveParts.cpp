/*
 * Draws what curve controls put on a surface: a fixed value scale with its grid, placeholder
 * curves through random points, recorded values as joined segments, and a legend. Item names,
 * value types and decimal places come from the current project's history table, looked up on each
 * call, with a fallback when there is no project. For recorded curves LastRecords picks a span,
 * and DrawRecordedCurves turns each record into a value through RecordValue and DecodeRecordValue,
 * then into a pixel. For previews PreviewLines decides on a copy of the block which points
 * survive, RefreshPreview fills in the rest, and DrawPreview joins them.
 */
#include "controls/HistoryCurveParts.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "controls/ControlParts.h"
#include "controls/CurveScaleDrawing.h"
#include "foundation/common/A2W.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/SystemTime.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace history_curve {

namespace {

constexpr DWORD kNoProjectInterval = 600;
constexpr int kSwatch = 12;
constexpr int kLegendGap = 12;
// More places than a double carries would only print noise.
constexpr int kMostPlaces = 30;

}  // namespace

DWORD SavingInterval() {
  CProject* project = theApp.GetCurrentProject();
  CHistoryDataMG* history = project ? project->GetHistoryDataMG() : nullptr;
  return history ? history->GetInterval() : kNoProjectInterval;
}

CString NodeName(DWORD nodeId) {
  CString name;
  CProject* project = theApp.GetCurrentProject();
  if (CHistoryDataMG* history = project ? project->GetHistoryDataMG() : nullptr)
    history->GetNodeName(static_cast<int>(nodeId), name);
  return name;
}

// Multiplies before dividing, so only the final fraction is lost: a length of 33 gives 26 at index
// 1 and 19 at index 2.
int ScaleButton(int length, int sizeIndex) {
  switch (sizeIndex) {
    case 1: return length * 4 / 5;
    case 2: return length * 3 / 5;
    default: return length;
  }
}

int MeasureCell(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int& width, int& height) {
  const CString face = CFontNameDspF::GetInstance()->GetFontName(control->GetFontNameIndex());
  const float points = static_cast<float>(CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 0));
  // Measured into locals so that a failed lookup leaves the caller's width and height alone. The
  // band below then follows from the height passed in, so the caller must set it beforehand.
  int w = 0, h = 0;
  if (CCompileExASCIIFontMG::GetInstance().GetCharCellSize(surface, face.GetString(), points, 0, &w, &h)) {
    width = w;
    height = h;
  }
  // A cell height of 12 gives 18, 13 gives 19 and 16 gives 22.
  return height < 13 ? 18 : height + 6;
}

// Both ends are measured because a minus sign can make the lower one longer: -100 to 50 with
// 8-pixel cells gives 4 * 8 + 6 = 38.
int ValueScaleMargin(double min, double max, int cellWidth) {
  CString high, low;
  high.Format("%.0f", max);
  low.Format("%.0f", min);
  return std::max(high.GetLength(), low.GetLength()) * cellWidth + 6;
}

tagValueScaleLabels DrawValueScale(COM_GUI_EX::CGUIEXDC* surface, const tagValueScalePlot& plot, int x, int y, double min,
                                   double max, int main, int sub, bool labelled) {
  using namespace curve_drawing;
  tagValueScaleLabels result;
  // Also turns away reversed ranges, and keeps the division by max - min below from meeting zero.
  // The caller then gets an empty box and a pitch of 0.
  if (max - min < 0.0001) return result;
  const int length = plot.bottom - plot.top;
  const int left = x + plot.left, right = x + plot.right;
  const int base = y + plot.bottom;
  if (sub > 0) {
    for (const tagScaleLine& line : SubScaleLines(min, max, sub, main, length))
      surface->DrawLine(left, base - line.offset, right, base - line.offset, kSubGridColour, 1, PS_SOLID);
  }
  const int half = main / 2;
  // The fourth argument is half a main step, or two sub steps when that is less: main 100 passes
  // 20 with sub 10, but 50 with sub 40.
  const std::vector<tagScaleLine> lines = MainScaleLines(min, max, main, sub > 0 ? std::min(half, 2 * sub) : half, length);
  // An estimate in whole pixels that sets the height of the label boxes: a step of 25 on a range
  // of 100 over 200 pixels gives 50.
  const int pitch = main > 0 ? static_cast<int>(main * length / (max - min)) : 0;
  for (const tagScaleLine& line : lines) {
    const int at = base - line.offset;
    surface->DrawLine(left, at, right, at, kMainGridColour, 1, PS_SOLID);
    // Kept in control coordinates, centred on the line and ending 3 pixels left of the plot. Only
    // the copy used for drawing is shifted by x and y, so the box returned to the caller does not
    // depend on where the control sits.
    const RECT label{0, plot.bottom - line.offset - pitch / 2, plot.left - 3, plot.bottom - line.offset + pitch / 2};
    if (line.labelled && labelled) {
      CString text;
      text.Format("%.0f", line.value);
      RECT area = label;
      OffsetRect(&area, x, y);
      DrawLabel(surface, text.GetString(), area, COM_GUI_EX::GUIEX_ALIGN_RIGHT);
    }
    // Set for unlabelled lines too, so the caller gets a box even when no text was drawn.
    result.last = label;
  }
  // The real distance between the last two lines can differ from the estimate by rounding, so it
  // is preferred; the estimate serves when there are fewer than two lines.
  result.pitch = lines.size() > 1 ? lines[lines.size() - 1].offset - lines[lines.size() - 2].offset : pitch;
  // The remainders need a whole number, so a fraction in max is dropped. With main 20 and sub 10,
  // a max of 105 leaves 5 both times and gets the dotted line, while 110 falls on a sub line and
  // does not. The tests on sub and main come first to keep zero out of the remainders.
  const long long end = static_cast<long long>(max);
  if (sub > 0 && (main <= 0 || end % main != 0) && end % sub != 0)
    surface->DrawLine(left, y + plot.top, right, y + plot.top, kSubGridColour, 1, PS_DOT);
  return result;
}

bool RefreshPreview(tagHistoryCurveData& data, const RECT& area, bool regenerate) {
  // The generator is seeded anew on each call, so two calls within the same tick produce the same
  // sequence.
  std::minstd_rand random(static_cast<unsigned>(GetTickCount()) | 1u);
  // Five points leave four gaps. The division drops the remainder, so in an area 103 wide the last
  // point lies at 100.
  const int step = (area.right - area.left) / 4;
  // Never below 0, so the divisor height + 1 used below is at least 1. The extra 1 also lets a
  // point land on the bottom edge itself.
  const int height = std::max<int>(0, area.bottom - area.top);
  bool made = false;
  for (tagHistoryCurveEntry& entry : data.entries) {
    if (!regenerate && entry.previewValid) continue;
    for (int j = 0; j < tagHistoryCurveEntry::kPoints; ++j) {
      entry.previewX[j] = area.left + j * step;
      entry.previewY[j] = area.top + static_cast<int>(random() % static_cast<unsigned>(height + 1));
    }
    entry.previewValid = 1;
    made = true;
  }
  return made;
}

tagHistoryCurveData PreviewLines(const tagHistoryCurveData& block, const std::vector<tagHistoryCurveEntry>& drawn,
                                 const RECT& area, bool regenerate) {
  tagHistoryCurveData lines = block;
  // Must stay the same formula as in RefreshPreview, because stored points are recognised by their
  // exact x positions.
  const int step = (area.right - area.left) / 4;
  for (std::size_t i = 0; i < lines.entries.size(); ++i) {
    tagHistoryCurveEntry& entry = lines.entries[i];
    // On a first drawing the block's own points are kept only if each x is where this area would
    // put it and each y lies inside. A change of width that alters the step therefore brings new
    // points.
    if (drawn.empty()) {
      bool fits = entry.previewValid != 0;
      for (int j = 0; fits && j < tagHistoryCurveEntry::kPoints; ++j)
        fits = entry.previewX[j] == area.left + j * step && entry.previewY[j] >= area.top && entry.previewY[j] <= area.bottom;
      entry.previewValid = fits ? 1 : 0;
    } else if (!regenerate && i < drawn.size() && drawn[i].previewValid) {
      // Points are carried over by position in the list, not by item, while colour and item still
      // come from the block. An entry beyond the end of the drawn list gets new points.
      std::copy(std::begin(drawn[i].previewX), std::end(drawn[i].previewX), std::begin(entry.previewX));
      std::copy(std::begin(drawn[i].previewY), std::end(drawn[i].previewY), std::begin(entry.previewY));
      entry.previewValid = 1;
    } else {
      entry.previewValid = 0;
    }
  }
  // Passes false because the flags set above already reflect a wish to regenerate; true would
  // overwrite the points just kept.
  RefreshPreview(lines, area, false);
  return lines;
}

void DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagHistoryCurveData& data, int x, int y, int width) {
  for (const tagHistoryCurveEntry& entry : data.entries) {
    for (int j = 0; j + 1 < tagHistoryCurveEntry::kPoints; ++j)
      surface->DrawLine(x + entry.previewX[j], y + entry.previewY[j], x + entry.previewX[j + 1], y + entry.previewY[j + 1],
                        entry.colour, width, PS_SOLID);
  }
}

void DrawLegend(COM_GUI_EX::CGUIEXDC* surface, const std::vector<tagHistoryCurveEntry>& entries, int left, int top,
                int height, COLORREF textColour) {
  // Centred in the band, then raised one pixel: a band of 20 puts the swatch 3 pixels below its
  // top.
  const int swatchTop = top + (height - kSwatch) / 2 - 1;
  surface->SetBrushColor(textColour);
  for (const tagHistoryCurveEntry& entry : entries) {
    surface->FillRect(left, swatchTop, kSwatch, kSwatch, entry.colour);
    left += kSwatch + 2;
    const CString name = NodeName(entry.nodeId);
    LPCWSTR text = control_parts::DecodeStored(name.GetString());
    int textWidth = 0, textHeight = 0;
    surface->MeasureTextW(text, &textWidth, &textHeight);
    const RECT area{left, top, left + textWidth + 1, top + height};
    surface->DrawTextW(text, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
    // A name 40 pixels wide moves the next entry on by 12 + 2 + 40 + 12 = 66 pixels. The spare
    // pixel in the text box is not counted.
    left += textWidth + kLegendGap;
  }
}

// The narrowing casts supply the sign: 0xFFFE reads as -2 for type 1 and as 65534 for type 2.
double DecodeRecordValue(int valueType, int decimalPlaces, DWORD raw) {
  double value = 0.0;
  switch (valueType) {
    case 0: value = static_cast<signed char>(raw & 0xFF); break;
    case 1: value = static_cast<SHORT>(raw & 0xFFFF); break;
    case 2: value = static_cast<WORD>(raw & 0xFFFF); break;
    case 3: value = static_cast<INT>(raw); break;
    case 4: value = raw; break;
    case 5: {
      float real = 0.0f;
      // Copies the bits instead of converting the number, so 0x3F800000 becomes 1.0. The early
      // return skips the decimal places.
      std::memcpy(&real, &raw, sizeof real);
      return real;
    }
    default: return 0.0;
  }
  // Negative places count as 0. A raw -1234 with 2 places gives -12.34.
  return value / curve_drawing::PowerOfTen(std::clamp(decimalPlaces, 0, kMostPlaces));
}

bool RecordValue(const CHMIExecuteLogicProcess::tagDataSaveNode& record, DWORD nodeId, double& value) {
  CProject* project = theApp.GetCurrentProject();
  CHistoryDataMG* history = project ? project->GetHistoryDataMG() : nullptr;
  if (!history) return false;
  int position = -1;
  const CHistoryDataNode* node = history->FindNodeIndex(static_cast<int>(nodeId), &position);
  // The item's position in the table is also its index in the record, so a record with fewer
  // values than the table has items must be turned away here. The output value is written only on
  // success.
  if (!node || position < 0 || static_cast<std::size_t>(position) >= record.values.size()) return false;
  value = DecodeRecordValue(node->Info().dataType, node->Info().decimalPlaces,
                            record.values[static_cast<std::size_t>(position)]);
  return true;
}

tagRecordSpan LastRecords(std::size_t total, int width) {
  // A negative width is raised to 0 before the cast, which would otherwise make it huge. With 1000
  // records and 300 pixels the span starts at 700; with 50 records it starts at 0 and holds all
  // 50.
  const std::size_t shown = std::min(total, static_cast<std::size_t>(std::max(width, 0)));
  return tagRecordSpan{total - shown, shown};
}

void DrawRecordedCurves(COM_GUI_EX::CGUIEXDC* surface, const std::vector<tagHistoryCurveEntry>& entries,
                        const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& records, tagRecordSpan span,
                        const RECT& plot, int width) {
  const int height = plot.bottom - plot.top;
  for (const tagHistoryCurveEntry& entry : entries) {
    bool drawn = false;
    POINT last{0, 0};
    // The span is checked against the list as well, so one computed for a longer list does not
    // read past the end.
    for (std::size_t i = 0; i < span.count && span.first + i < records.size(); ++i) {
      double value = 0.0;
      // The first record without a value ends this entry's line; the entries after it are still
      // drawn.
      if (!RecordValue(*records[span.first + i], entry.nodeId, value)) break;
      const POINT at{plot.left + static_cast<int>(i),
                     plot.bottom - curve_drawing::ScaleValueToLength(value, entry.min, entry.max, height)};
      // The first point has nothing to join to, so it is only remembered.
      if (drawn) surface->DrawLine(last.x, last.y, at.x, at.y, entry.colour, width, PS_SOLID);
      // A lone record still shows: a dot of the line's width.
      else if (span.count == 1) surface->FillRect(at.x, at.y, width, width, entry.colour);
      last = at;
      drawn = true;
    }
  }
}

void DrawInCells(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, int left, int top, int bottom, int cellWidth, int right) {
  if (!text) return;
  // The inspector judges the whole text, not each glyph in its cell.
  const COM_GUI_EX::TextCutInspector inspector = COM_GUI_EX::SetTextCutInspector({});
  int count = 0;
  for (; text[count]; ++count) {
    const char glyph[2] = {text[count], '\0'};
    // A space draws nothing but still takes up its cell, because count goes on.
    if (glyph[0] == ' ') continue;
    const RECT cell{left + count * cellWidth, top, left + (count + 1) * cellWidth, bottom};
    surface->DrawText(glyph, &cell, 0, true);
  }
  // Put back before the early return, so an empty text restores it too.
  COM_GUI_EX::SetTextCutInspector(inspector);
  if (!inspector || count == 0) return;
  clsA2W wide;
  wide.Convert(text);
  // Reports the width of all cells, spaces included: 5 characters of 8 pixels from 10 end at 50,
  // to be held against the right edge.
  surface->InspectPlacedText(wide, RECT{left, top, left + count * cellWidth, bottom}, RECT{left, top, right, bottom});
}

}  // namespace history_curve
