/*
 * Keeps two combo boxes in step so that integer and decimal places together stay within a limit
 * set by the data type. Attach must come first, then ApplyType to set the limit, then Show for
 * stored values. Both lists are filled from 0 upwards, so the selected index is itself the number
 * of places.
 */
#include "datafeatures/dialogs/DigitPlaceLists.h"

#include <algorithm>

#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"

namespace data_dialog {

namespace {

struct tagTypePlaces {
  int limit;
  int integer;
  int decimal;
};

tagTypePlaces PlacesOfType(int dataType) {
  switch (dataType) {
    case 0:
      return {1, 1, 0};
    case 1:
    case 2:
      return {5, 5, 0};
    case 3:
    case 4:
      return {10, 5, 0};
    default:
      return {7, 5, 2};
  }
}

void FillPlaceNumbers(CComboBox& list, int last) {
  list.ResetContent();
  for (int n = 0; n <= last; ++n) {
    CString text;
    text.Format("%d", n);
    list.AddString(text);
  }
}

}  // namespace

void CDigitPlaceLists::Attach(CComboBox& integerPlaces, CComboBox& decimalPlaces) {
  m_integerList = &integerPlaces;
  m_decimalList = &decimalPlaces;
}

void CDigitPlaceLists::ApplyType(int dataType) {
  const tagTypePlaces places = PlacesOfType(dataType);
  m_limit = places.limit;
  m_integer = places.integer;
  m_decimal = places.decimal;
  FillPlaceNumbers(*m_integerList, m_limit);
  m_integerList->SetCurSel(std::min(m_integer, m_limit));
  RebuildDecimalList();
}

void CDigitPlaceLists::Show(int integerPlaces, int decimalPlaces) {
  m_integer = std::clamp(integerPlaces, 0, m_limit);
  m_integerList->SetCurSel(m_integer);
  m_decimal = std::max(0, decimalPlaces);
  RebuildDecimalList();
}

// With limit 10 and 7 integer places the list offers 0 to 3, and a former choice of 5 drops to 3.
// The reduced value is stored, so lowering the integer places later does not bring 5 back.
void CDigitPlaceLists::RebuildDecimalList() {
  const int last = std::max(0, m_limit - m_integer);
  FillPlaceNumbers(*m_decimalList, last);
  m_decimal = std::min(m_decimal, last);
  m_decimalList->SetCurSel(m_decimal);
}

void CDigitPlaceLists::OnIntegerChanged() {
  // GetCurSel gives -1 without a selection, which counts as 0 places.
  m_integer = std::max(0, m_integerList->GetCurSel());
  if (m_integer <= m_limit) RebuildDecimalList();
}

void CDigitPlaceLists::OnDecimalChanged() { m_decimal = std::max(0, m_decimalList->GetCurSel()); }

int CDigitPlaceLists::IntegerPlaces() const { return std::max(0, m_integerList->GetCurSel()); }

int CDigitPlaceLists::DecimalPlaces() const { return std::max(0, m_decimalList->GetCurSel()); }

}  // namespace data_dialog
