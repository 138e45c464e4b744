// The integer places and decimal places lists of a number variable: the data type sets how
// many integer places are offered and the usual choice; the decimal places offered are what
// the chosen integer places leave of that limit.
#pragma once

#include "platform/win/WinTypes.h"

class CComboBox;

namespace data_dialog {

class CDigitPlaceLists {
 public:
  // Data types: 0 Bit, 1 and 2 words, 3 and 4 double words, 5 Float.
  void Attach(CComboBox& integerPlaces, CComboBox& decimalPlaces);
  // The limit and the usual choices of `dataType`, both lists rebuilt.
  void ApplyType(int dataType);
  // Stored places; integer places beyond the limit show as the limit, decimal places beyond
  // what is left as the most that is left.
  void Show(int integerPlaces, int decimalPlaces);
  void OnIntegerChanged();
  void OnDecimalChanged();
  int Limit() const { return m_limit; }
  int IntegerPlaces() const;
  int DecimalPlaces() const;

 private:
  void RebuildDecimalList();

  CComboBox* m_integerList = nullptr;
  CComboBox* m_decimalList = nullptr;
  int m_limit = 0;
  int m_integer = 0;
  int m_decimal = 0;
};

}  // namespace data_dialog
