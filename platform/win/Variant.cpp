/*
 * Manages VARIANT values, whose vt tag decides what the union holds and whether it must be freed.
 * Plain types are copied as bytes and have a 16-byte stored form; strings and arrays own memory,
 * which VariantCopy duplicates and VariantClear frees. A variable needs VariantInit before its
 * first clear or use as a copy target, because both read its tag. The stored form holds the tag
 * and reserved words first and the value from byte 8.
 */
#include "platform/win/Variant.h"

#include <cstring>

namespace {

// Tag 0x2003 splits into the array bit and VT_I4; the array counts as known only if
// PlainElementSize gives its element type a size.
bool IsArrayType(VARTYPE type) {
  return (type & VT_ARRAY) != 0 && platform::PlainElementSize(static_cast<VARTYPE>(type & ~VT_ARRAY)) != 0;
}

// Bytes of the value inside the union, for the types that own nothing.
UINT PlainValueBytes(VARTYPE type) { return type == VT_EMPTY || type == VT_NULL ? 0 : platform::PlainElementSize(type); }

bool IsKnownType(VARTYPE type) { return platform::HasBytes16Form(type) || type == VT_BSTR || IsArrayType(type); }

// Lengths are in bytes, so zeros inside the text are compared too. Two zero lengths are equal
// without reading either pointer.
bool BstrEquals(BSTR a, BSTR b) {
  const UINT bytes = SysStringByteLen(a);
  if (bytes != SysStringByteLen(b)) return false;
  return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

bool ArrayEquals(const SAFEARRAY* a, const SAFEARRAY* b) {
  if (!a || !b) return a == b;
  // The lower bound matters as well: the same elements starting at index 0 and at index 1 are
  // unequal.
  if (a->cbElements != b->cbElements || a->rgsabound[0].cElements != b->rgsabound[0].cElements ||
      a->rgsabound[0].lLbound != b->rgsabound[0].lLbound)
    return false;
  return std::memcmp(a->pvData, b->pvData, platform::SafeArrayDataBytes(a)) == 0;
}

// Fills only the pointer and leaves the tag to VariantCopy. Copying by byte length keeps embedded
// zeros and odd lengths.
HRESULT CopyOwned(VARIANT* target, const VARIANT& source) {
  if (source.vt == VT_BSTR) {
    target->bstrVal = nullptr;
    if (source.bstrVal) {
      target->bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source.bstrVal), SysStringByteLen(source.bstrVal));
      if (!target->bstrVal) return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  return SafeArrayCopy(source.parray, &target->parray);
}

}  // namespace

void VariantInit(VARIANT* value) { std::memset(value, 0, sizeof *value); }

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  if (!IsKnownType(value->vt)) return DISP_E_BADVARTYPE;
  if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
  if (IsArrayType(value->vt)) {
    const HRESULT destroyed = SafeArrayDestroy(value->parray);
    // The value keeps its tag and pointer here, so it still owns the array.
    if (FAILED(destroyed)) return destroyed;
  }
  // Resetting to VT_EMPTY makes a second clear free nothing.
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_INVALIDARG;
  // Clearing the target would otherwise free the very data about to be copied.
  if (target == source) return S_OK;
  // Checked before the target is cleared, so an unknown source type leaves the target as it was.
  if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;
  const HRESULT cleared = VariantClear(target);
  if (FAILED(cleared)) return cleared;
  if (platform::HasBytes16Form(source->vt)) {
    *target = *source;
    return S_OK;
  }
  // The target is VT_EMPTY at this point and gets its tag only after the copy succeeds, so a
  // failure never leaves a tag claiming memory that is not there.
  const HRESULT copied = CopyOwned(target, *source);
  if (FAILED(copied)) return copied;
  target->vt = source->vt;
  return S_OK;
}

namespace platform {

bool VariantEquals(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  if (a.vt == VT_BSTR) return BstrEquals(a.bstrVal, b.bstrVal);
  if (IsArrayType(a.vt)) return ArrayEquals(a.parray, b.parray);
  // Compares only the value's own bytes, ignoring the reserved words and the rest of the union.
  // Floating-point values compare by bits, so 0.0 and -0.0 differ.
  return std::memcmp(&a.llVal, &b.llVal, PlainValueBytes(a.vt)) == 0;
}

bool HasBytes16Form(VARTYPE type) { return type == VT_EMPTY || type == VT_NULL || PlainElementSize(type) != 0; }

bool VariantToBytes16(const VARIANT& value, BYTE (&out)[16]) {
  if (!HasBytes16Form(value.vt)) return false;
  // Clears the bytes a short value does not fill. A VT_I2 of 5 with zero reserved words is stored
  // as 2, seven zeros, 5 and seven zeros.
  std::memset(out, 0, sizeof out);
  const WORD head[4] = {value.vt, value.wReserved1, value.wReserved2, value.wReserved3};
  for (int i = 0; i < 4; ++i) {
    out[2 * i] = static_cast<BYTE>(head[i] & 0xFF);
    out[2 * i + 1] = static_cast<BYTE>(head[i] >> 8);
  }
  // The union's members all start at its first byte, and this layer runs little-endian
  // only, so the value's low bytes are its first bytes.
  std::memcpy(out + 8, &value.llVal, PlainValueBytes(value.vt));
  return true;
}

bool VariantFromBytes16(const BYTE* data, std::size_t size, VARIANT* out) {
  if (!data || size < 16 || !out) return false;
  const VARTYPE type = static_cast<VARTYPE>(data[0] | (data[1] << 8));
  if (!HasBytes16Form(type)) return false;
  // Overwrites without freeing, so out must not own a string or array. The checks above leave it
  // untouched on failure.
  VariantInit(out);
  out->vt = type;
  // Stored values keep their reserved words, so a record read and written again is the same.
  out->wReserved1 = static_cast<WORD>(data[2] | (data[3] << 8));
  out->wReserved2 = static_cast<WORD>(data[4] | (data[5] << 8));
  out->wReserved3 = static_cast<WORD>(data[6] | (data[7] << 8));
  std::memcpy(&out->llVal, data + 8, PlainValueBytes(type));
  return true;
}

}  // namespace platform

// On a big-endian machine the first bytes of the union would be the high ones, so the build stops
// there.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the stored VARIANT form is copied as little-endian");
