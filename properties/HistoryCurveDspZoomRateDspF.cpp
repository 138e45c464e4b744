/*
 * Builds its rows from IndexToRate at each fill, so the factors in the list cannot differ from
 * those its other callers get.
 */
#include "properties/HistoryCurveDspZoomRateDspF.h"

#include "properties/OptionFillerSupport.h"

CHistoryCurveDspZoomRateDspF* CHistoryCurveDspZoomRateDspF::GetInstance() {
  static CHistoryCurveDspZoomRateDspF instance;
  return &instance;
}

// Position 0 has no case and takes its factor from the default, so the five rows read 1, 2, 3, 6
// and 12.
int CHistoryCurveDspZoomRateDspF::IndexToRate(int index) {
  switch (index) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 6;
    case 4: return 12;
    default: return 1;
  }
}

int CHistoryCurveDspZoomRateDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  option_filler::tagOptionEntry entries[kRateCount];
  for (int i = 0; i < kRateCount; ++i) entries[i] = {option_filler::EntryKind::kNumber, 0, nullptr, IndexToRate(i)};
  // Table and entries live on the stack here and are valid only until this call returns.
  const option_filler::tagOptionTable table = {entries, kRateCount, option_filler::Selection::kAny, false, false};
  return option_filler::FillTable(attribute, window, refill, table);
}
