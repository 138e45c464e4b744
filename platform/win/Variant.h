// VARIANT: the tagged value of attributes. Plain numbers, booleans, BSTR text and arrays of
// plain numbers (VT_ARRAY | VT_UI1 above all); VariantClear frees what the value owns and
// VariantCopy copies it deeply.
#pragma once

#include <cstddef>

#include "platform/win/Bstr.h"
#include "platform/win/SafeArray.h"
#include "platform/win/VarType.h"

using DOUBLE = double;
using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    BSTR bstrVal;
    SAFEARRAY* parray;
  };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// Makes the value VT_EMPTY without freeing anything (for a variant not yet initialised).
void VariantInit(VARIANT* value);
// Frees a BSTR or array and leaves VT_EMPTY. Refuses a type it does not know
// (DISP_E_BADVARTYPE) and an array whose data is being accessed (DISP_E_ARRAYISLOCKED).
HRESULT VariantClear(VARIANT* value);
// Clears the target, then copies the source deeply (its own BSTR, its own array).
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

namespace platform {

// The same type and the same value: numbers bit for bit, texts by their characters (a null
// BSTR equals an empty one), arrays by bounds, element size and bytes. This is what decides
// whether an attribute changed.
bool VariantEquals(const VARIANT& a, const VARIANT& b);

// True for the types that have a 16-byte stored form: the plain numbers and VT_BOOL, plus
// VT_EMPTY and VT_NULL, which carry no value. Texts and arrays are stored separately.
bool HasBytes16Form(VARTYPE type);
// The 16-byte stored form: vt at offset 0, the three reserved words (zero in values the
// system makes), the value from offset 8, little-endian, unused bytes zero. False (and nothing written) for other types.
bool VariantToBytes16(const VARIANT& value, BYTE (&out)[16]);
// Reads the stored form into `out`, which is overwritten without being cleared. False for a
// short buffer or a type without a 16-byte form.
bool VariantFromBytes16(const BYTE* data, std::size_t size, VARIANT* out);

}  // namespace platform
