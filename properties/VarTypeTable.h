// The data types a register value can take in the type lists of the property grid: each
// position's text, the package's data type code and the value's width in words. The number
// controls and the custom print variables offer different selections of the same rows.
#pragma once

#include "platform/win/Collections.h"

class CAttributeBase;
class CWnd;

namespace var_type {

struct tagVarType {
  UINT textId;
  int code;
  int words;
};

inline constexpr tagVarType kBit = {6601, 0, 1};                 // "Bit"
inline constexpr tagVarType kSignedWord = {6602, 3, 1};          // "Signed Word"
inline constexpr tagVarType kUnsignedWord = {6603, 4, 1};        // "Unsigned Word"
inline constexpr tagVarType kSignedDoubleWord = {6604, 5, 2};    // "Signed Double Word"
inline constexpr tagVarType kUnsignedDoubleWord = {6605, 6, 2};  // "Unsigned Double Word"
inline constexpr tagVarType kFloat = {6606, 7, 2};               // "Float "
inline constexpr tagVarType kString = {6607, 8, 4};              // "String"
inline constexpr tagVarType kHexWord = {6608, 9, 1};             // "Hex Word"
inline constexpr tagVarType kHexDoubleWord = {6609, 10, 2};      // "Hex Double Word"

// One list: its rows in position order.
struct tagVarTypeList {
  const tagVarType* rows;
  int count;
};

// The code of a position; `words` gets the width (always written). A position outside the
// list is a signed word.
int ToDataTypeCode(const tagVarTypeList& list, int position, int& words);
// Fills a combo box with the first `offered` rows (on refill) and selects the attribute's
// value (1 without an attribute) when it is one of them.
int Fill(const tagVarTypeList& list, int offered, CAttributeBase* attribute, CWnd* window, int refill);
void AddTexts(const tagVarTypeList& list, int offered, CStringArray& texts);
// `text` is left as it is for a position outside the list.
void IndexToText(const tagVarTypeList& list, int position, CString& text);
// Exact comparison in the current language; -1 when no position has the text.
int TextToIndex(const tagVarTypeList& list, LPCSTR text);

}  // namespace var_type
