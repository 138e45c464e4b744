// What the history curves and the day curves share: both plot data-saving items from the same
// entry block, so they measure the same cell, draw the same fixed value scale, keep the same
// random preview in the block and name their items the same way in the legend.
#pragma once

#include <limits>

#include <algorithm>
#include <vector>

#include "controls/CurveRecords.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
#include "simulation/HMIExecuteLogicProcess.h"

class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace history_curve {

// The saving interval of the current project's data-saving table (seconds); 600 without one.
DWORD SavingInterval();
// The stored (possibly marker) name of a data-saving item; empty when it is not in the table.
CString NodeName(DWORD nodeId);
// "L", "M", "S" and the curves' "Hide": whole, four fifths, three fifths, whole.
int ScaleButton(int length, int sizeIndex);

// The compiler's cell of the control's font into width and height (left as they are when
// the font is unknown); the band above the plot that follows from it: 18 for cells under 13
// pixels, else the cell height + 6.
int MeasureCell(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int& width, int& height);
// The left margin that holds the longer end label ("%.0f") of a fixed scale.
int ValueScaleMargin(double min, double max, int cellWidth);

// The plot in control coordinates: the scale grows up from `bottom`; labels go right-aligned
// left of `left`.
struct tagValueScalePlot {
  int left = 0, right = 0, top = 0, bottom = 0;
};
struct tagValueScaleLabels {
  RECT last{0, 0, 0, 0};  // the topmost label's box
  int pitch = 0;          // pixels between the two topmost main lines
};
// Sub lines (when the sub step is at least 1), main lines with "%.0f" labels (the second
// left out when it would sit on the first), and a dotted closing line when max is on no
// grid line. Nothing for a range under 0.0001.
tagValueScaleLabels DrawValueScale(COM_GUI_EX::CGUIEXDC* surface, const tagValueScalePlot& plot, int x, int y, double min,
                                   double max, int main, int sub, bool labelled);

// Gives every entry without a valid preview (or all of them, when `regenerate`) five random
// points across the area; true when any entry changed.
bool RefreshPreview(tagHistoryCurveData& data, const RECT& area, bool regenerate);
// The preview lines a control draws for its block: per entry the points it drew last (`drawn`,
// unless `regenerate`), on its first drawing (`drawn` empty) the points the block carries when
// they fit the area, else five new random points. The lines are the control's own: drawing
// leaves the block, and so the project, as it was.
tagHistoryCurveData PreviewLines(const tagHistoryCurveData& block, const std::vector<tagHistoryCurveEntry>& drawn,
                                 const RECT& area, bool regenerate);
// Straight segments through each entry's preview points, `width` pixels wide.
void DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagHistoryCurveData& data, int x, int y, int width);
// A swatch and the decoded item name per entry, left to right from `left`, in a band of
// `height` pixels from `top` (surface coordinates).
void DrawLegend(COM_GUI_EX::CGUIEXDC* surface, const std::vector<tagHistoryCurveEntry>& entries, int left, int top,
                int height, COLORREF textColour);

// Whether any entry of a curve or list block shows the data-saving item; and the block without
// the entries that show it (false, the block untouched, when none does).
template <typename Block>
bool UsesNode(const Block* data, int nodeId) {
  if (!data) return false;
  return std::any_of(data->entries.begin(), data->entries.end(),
                     [nodeId](const auto& entry) { return entry.nodeId == static_cast<DWORD>(nodeId); });
}
template <typename Block>
bool RemoveNode(Block& data, int nodeId) {
  const auto kept = std::remove_if(data.entries.begin(), data.entries.end(),
                                   [nodeId](const auto& entry) { return entry.nodeId == static_cast<DWORD>(nodeId); });
  if (kept == data.entries.end()) return false;
  data.entries.erase(kept, data.entries.end());
  return true;
}

// A recorded word read as the item's value type (0 signed 8-bit, 1 signed 16, 2 unsigned 16,
// 3 signed 32, 4 unsigned 32, 5 float; any other reads 0) and, except for floats, divided by
// ten to the power of its decimal places.
double DecodeRecordValue(int valueType, int decimalPlaces, DWORD raw);
// The value a data-saving record holds for the item, decoded as above; false when the item is
// not in the current project's table or the record has no value for it.
bool RecordValue(const CHMIExecuteLogicProcess::tagDataSaveNode& record, DWORD nodeId, double& value);

// The records a live plot of `width` pixels shows: the last ones, one a pixel, oldest at the
// left.
struct tagRecordSpan {
  std::size_t first = 0;
  std::size_t count = 0;
};
tagRecordSpan LastRecords(std::size_t total, int width);
// One line per entry through its item's values in the span, one pixel a record from the
// plot's left edge, each value placed on its entry's range between the plot's bottom and top
// (surface coordinates), `width` pixels wide.
void DrawRecordedCurves(COM_GUI_EX::CGUIEXDC* surface, const std::vector<tagHistoryCurveEntry>& entries,
                        const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& records, tagRecordSpan span,
                        const RECT& plot, int width);

// The text drawn one character per font cell of `cellWidth`, from `left`, vertically centred
// in the rows from `top` to `bottom` (surface coordinates): the panel's fixed-pitch look.
// `right` is the edge the text must stay within (a table's frame), for the text-cut inspector.
void DrawInCells(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, int left, int top, int bottom, int cellWidth,
                 int right = std::numeric_limits<int>::max());

}  // namespace history_curve
