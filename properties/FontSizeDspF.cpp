/*
 * Turns list positions into point sizes and back, and fills the size combo through the same
 * forward rule, so a row and the stored index stand for the same size. The first five sizes come
 * from a table and the rest are computed. The older list has its own lookup and is not offered in
 * the combo.
 */
#include "properties/FontSizeDspF.h"

#include <algorithm>

#include "foundation/common/ParametersBase.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

constexpr int kSmallSizes[] = {7, 8, 9, 10, 11};
constexpr int kSmallCount = 5;
constexpr int kFirstEvenSize = 12;
constexpr int kLargestSize = 150;
constexpr int kLegacySizes[CFontSizeDspF::kLegacySizeCount] = {7,  8,  9,  10, 11, 12, 14, 16, 18,
                                                               20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kLegacyFallbackSize = 10;

double Unscaled(double size, int unscale) {
  return unscale ? CParametersBase::GetInstance().UnscaleF(size) : size;
}

// Index 5 gives 2 * 5 + 2 = 12 and index 74 gives 150; larger indexes stay at 150. The product is
// taken in long long so that a huge index cannot overflow before the clamp.
int PointSizeAt(int index) {
  if (index >= 0 && index < kSmallCount) return kSmallSizes[index];
  // Indexes are signed here on purpose: a negative one is held at the smallest even size.
  const long long size = 2LL * index + 2;
  return static_cast<int>(std::clamp<long long>(size, kFirstEvenSize, kLargestSize));
}

}  // namespace

CFontSizeDspF* CFontSizeDspF::GetInstance() {
  static CFontSizeDspF instance;
  return &instance;
}

double CFontSizeDspF::IndexToPointSize(int index, int unscale) { return Unscaled(PointSizeAt(index), unscale); }

// An odd size above 11 falls to the even size below it: 13 gives (13 - 12) / 2 + 5 = 5, the row of
// 12.
int CFontSizeDspF::PointSizeToIndex(int size) {
  if (size >= kSmallSizes[0] && size <= kSmallSizes[kSmallCount - 1]) return size - kSmallSizes[0];
  return (size - kFirstEvenSize) / 2 + kSmallCount;
}

// Sizes up to 11 go up to the next listed one, so 7.5 gives index 1, size 8. Above that the
// nearest even size is taken and a tie goes up: 13.0 gives index 6, size 14.
int CFontSizeDspF::PointSizeToIndexF(double size) {
  for (int i = 0; i < kSmallCount; ++i) {
    if (size <= kSmallSizes[i]) return i;
  }
  return static_cast<int>((size - kFirstEvenSize) * 0.5 + 0.5) + kSmallCount;
}

double CFontSizeDspF::LegacyIndexToPointSize(int index, int unscale) {
  const int size = index >= 0 && index < kLegacySizeCount ? kLegacySizes[index] : kLegacyFallbackSize;
  return Unscaled(size, unscale);
}

int CFontSizeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo) return 0;
  const int value = attribute ? attribute->ToInt() : 0;
  if (refill) {
    combo->ResetContent();
    CString text;
    for (int i = 0; i < kSizeCount; ++i) {
      text.Format("%d", PointSizeAt(i));
      combo->AddString(text.GetString());
    }
  }
  combo->SetCurSel(value);
  return 0;
}
