/*
 * Turns narrow cell text into UTF-16 and computes centred picture rectangles. The reference-aware
 * conversion looks for an index marker first and passes that marker, or the whole text if there is
 * none, to the plain decoder, which asks the shared CUnicodeStringMG instance.
 */
#include "foundation/gui/ListCellText.h"

#include <cstring>
#include <string>

#include "devices/compiler/UnicodeStringMG.h"

namespace COM_GUI_EX {

namespace {

constexpr std::size_t kPrefixLength = CUnicodeStringMG::kMarkerPrefixLength;
constexpr std::size_t kReferenceLength = CUnicodeStringMG::kIndexMarkerLength;

}  // namespace

CStringW DecodeCellText(LPCSTR text) {
  if (!text || !*text) return CStringW();
  LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(text, TRUE);
  return decoded ? CStringW(decoded) : CStringW();
}

CStringW ConvertCellTextReferenceAware(LPCSTR text) {
  if (!text) return CStringW();
  const std::string_view whole(text);
  const std::size_t at = whole.find(std::string_view(CUnicodeStringMG::GetIndexMarkerPrefix(), kPrefixLength));
  if (at == std::string_view::npos) return DecodeCellText(text);
  // substr stops at the end of the text, so a cut-off marker is copied without reading past it,
  // and the copy brings its own terminating zero.
  const std::string reference(whole.substr(at, kReferenceLength));
  CStringW result = DecodeCellText(reference.c_str());
  if (whole.size() > kReferenceLength) result += CStringW(text + kReferenceLength);
  return result;
}

CRect FitImageInCell(int imageWidth, int imageHeight, const CRect& cell) {
  if (imageWidth <= 0 || imageHeight <= 0) return CRect();
  const long long width = cell.Width();
  const long long height = cell.Height();
  // Proportions are compared by cross-multiplying in 64 bits. A 100 × 50 picture in a 40 × 40 cell
  // gives 2000 < 4000, so it takes the full width with (40 - 20) >> 1 = 10 left free above and
  // below.
  if (width * imageHeight < imageWidth * height) {
    const int margin = static_cast<int>((height - width * imageHeight / imageWidth) >> 1);
    return CRect(cell.left, cell.top + margin, cell.right, cell.bottom - margin);
  }
  const int margin = static_cast<int>((width - height * imageWidth / imageHeight) >> 1);
  return CRect(cell.left + margin, cell.top, cell.right - margin, cell.bottom);
}

}  // namespace COM_GUI_EX
