/*
 * Creates, locks, measures and copies one-dimensional arrays of plain numbers. Each array is two
 * heap blocks, a descriptor and its data; creation and copying both get them from Allocate, and
 * SafeArrayDestroy frees them. The descriptor counts accesses in cLocks, so every
 * SafeArrayAccessData needs its SafeArrayUnaccessData before the array can be destroyed.
 */
#include "platform/win/SafeArray.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

SAFEARRAY* Allocate(UINT elementSize, LONG lowerBound, ULONG elements) {
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (!array) return nullptr;
  // Widened before multiplying: in 32 bits, 0x20000000 elements of 8 bytes would come out as 0.
  const SIZE_T bytes = static_cast<SIZE_T>(elements) * elementSize;
  // An empty array still gets one byte, so a null pvData can only mean that memory ran out.
  array->pvData = std::calloc(bytes ? bytes : 1, 1);
  if (!array->pvData) {
    std::free(array);
    return nullptr;
  }
  array->cDims = 1;
  array->fFeatures = FADF_HAVEVARTYPE;
  array->cbElements = elementSize;
  array->rgsabound[0] = {elements, lowerBound};
  return array;
}

}  // namespace

namespace platform {

UINT PlainElementSize(VARTYPE type) {
  switch (type) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4: return 4;
    case VT_R8: return 8;
    default: return 0;
  }
}

SIZE_T SafeArrayDataBytes(const SAFEARRAY* array) {
  return static_cast<SIZE_T>(array->rgsabound[0].cElements) * array->cbElements;
}

}  // namespace platform

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) {
  if (dimensions != 1 || !bounds) return nullptr;
  return SafeArrayCreateVector(type, bounds[0].lLbound, bounds[0].cElements);
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG elements) {
  const UINT elementSize = platform::PlainElementSize(type);
  // Size 0 marks an unsupported element type, which therefore never reaches Allocate.
  return elementSize ? Allocate(elementSize, lowerBound, elements) : nullptr;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  // A locked array is left untouched, so the caller can release its access and try again.
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  // cLocks is unsigned; going below zero would wrap it to a huge count and the array could no
  // longer be destroyed.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* lowerBound) {
  if (!array || !lowerBound) return E_INVALIDARG;
  if (dimension != 1) return DISP_E_BADINDEX;
  *lowerBound = array->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* upperBound) {
  if (!array || !upperBound) return E_INVALIDARG;
  if (dimension != 1) return DISP_E_BADINDEX;
  // Summed in 64 bits so that a negative lower bound is not turned unsigned by cElements. Lower
  // bound 1 with 5 elements gives 5.
  const SAFEARRAYBOUND& bound = array->rgsabound[0];
  *upperBound = static_cast<LONG>(static_cast<LONGLONG>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
  if (!copy) return E_INVALIDARG;
  *copy = nullptr;
  if (!array) return S_OK;
  SAFEARRAY* made = Allocate(array->cbElements, array->rgsabound[0].lLbound, array->rgsabound[0].cElements);
  if (!made) return E_OUTOFMEMORY;
  // Only the data is copied, not the lock count: the copy of a locked array starts unlocked.
  std::memcpy(made->pvData, array->pvData, platform::SafeArrayDataBytes(array));
  *copy = made;
  return S_OK;
}
