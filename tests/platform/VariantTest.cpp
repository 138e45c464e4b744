/*
 * Checks the layer's VARIANT, BSTR and SAFEARRAY functions: comparison, deep copies, freeing, the
 * 16-byte stored form, and the rules for bounds and locks. Tables hold the value cases, and small
 * helpers fill a VARIANT that its wrapper clears at the end of the scope. Ownership runs through
 * it all: a variant owns its text or array, a copy gets its own, and an array cannot be freed
 * while its data is being accessed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/Variant.h"

namespace {

// Variants that free what they own, for building tables of cases.
struct OwnedVariant {
  VARIANT value;
  // Initialised first, so that clearing is valid even for a variant that a case leaves empty.
  // Copying is disabled because two wrappers would free the same text or array.
  OwnedVariant() { VariantInit(&value); }
  OwnedVariant(const OwnedVariant&) = delete;
  ~OwnedVariant() { VariantClear(&value); }
};

void MakeText(VARIANT& value, const char16_t* text) {
  value.vt = VT_BSTR;
  // A null text stays a null BSTR instead of an allocated empty one, so the two can be compared.
  value.bstrVal = text ? SysAllocString(text) : nullptr;
}

void MakeBytes(VARIANT& value, std::vector<BYTE> bytes, LONG lowerBound = 0) {
  value.vt = VT_ARRAY | VT_UI1;
  value.parray = SafeArrayCreateVector(VT_UI1, lowerBound, static_cast<ULONG>(bytes.size()));
  void* data = nullptr;
  // The data pointer belongs to the access lock. Without the matching unaccess the array stays
  // locked and clearing the variant fails.
  SafeArrayAccessData(value.parray, &data);
  // An empty vector may give a null pointer, which memcpy must not be handed even for zero bytes.
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  SafeArrayUnaccessData(value.parray);
}

template <typename Fill>
void Make(VARIANT& value, VARTYPE type, Fill fill) {
  // The fill chooses the union member itself and may write a wider one than the type uses, as the
  // case with stray upper bytes does.
  value.vt = type;
  fill(value);
}

}  // namespace

TEST(Variant, EqualityComparesTypeAndValue) {
  struct Case {
    const char* name;
    // Plain function pointers, so each case fills two fresh variants when it runs and the table
    // itself owns nothing. In the stray-byte case the low 16 bits of 0x7700000005 are 5, which
    // equals a VT_I2 of 5.
    void (*a)(VARIANT&);
    void (*b)(VARIANT&);
    bool equal;
  };
  const Case cases[] = {
      {"empty/empty", [](VARIANT&) {}, [](VARIANT&) {}, true},
      {"empty/null", [](VARIANT&) {}, [](VARIANT& v) { v.vt = VT_NULL; }, false},
      {"i4 same", [](VARIANT& v) { Make(v, VT_I4, [](VARIANT& x) { x.lVal = -5; }); },
       [](VARIANT& v) { Make(v, VT_I4, [](VARIANT& x) { x.lVal = -5; }); }, true},
      {"i4 vs i2 same number", [](VARIANT& v) { Make(v, VT_I4, [](VARIANT& x) { x.lVal = 5; }); },
       [](VARIANT& v) { Make(v, VT_I2, [](VARIANT& x) { x.iVal = 5; }); }, false},
      {"i2 ignores bytes beyond its width", [](VARIANT& v) { Make(v, VT_I2, [](VARIANT& x) { x.llVal = 0x7700000005; }); },
       [](VARIANT& v) { Make(v, VT_I2, [](VARIANT& x) { x.iVal = 5; }); }, true},
      {"r8 differs", [](VARIANT& v) { Make(v, VT_R8, [](VARIANT& x) { x.dblVal = 0.5; }); },
       [](VARIANT& v) { Make(v, VT_R8, [](VARIANT& x) { x.dblVal = 0.25; }); }, false},
      {"bstr same text, two buffers", [](VARIANT& v) { MakeText(v, u"温度 A"); }, [](VARIANT& v) { MakeText(v, u"温度 A"); },
       true},
      {"bstr differs", [](VARIANT& v) { MakeText(v, u"abc"); }, [](VARIANT& v) { MakeText(v, u"abd"); }, false},
      {"bstr prefix", [](VARIANT& v) { MakeText(v, u"ab"); }, [](VARIANT& v) { MakeText(v, u"abc"); }, false},
      {"null bstr is empty", [](VARIANT& v) { MakeText(v, nullptr); }, [](VARIANT& v) { MakeText(v, u""); }, true},
      {"bytes same", [](VARIANT& v) { MakeBytes(v, {1, 2, 3}); }, [](VARIANT& v) { MakeBytes(v, {1, 2, 3}); }, true},
      {"bytes differ", [](VARIANT& v) { MakeBytes(v, {1, 2, 3}); }, [](VARIANT& v) { MakeBytes(v, {1, 2, 4}); }, false},
      {"bytes longer", [](VARIANT& v) { MakeBytes(v, {1, 2}); }, [](VARIANT& v) { MakeBytes(v, {1, 2, 0}); }, false},
      {"bytes other bound", [](VARIANT& v) { MakeBytes(v, {1}); }, [](VARIANT& v) { MakeBytes(v, {1}, 1); }, false},
  };
  for (const Case& c : cases) {
    OwnedVariant a, b;
    c.a(a.value);
    c.b(b.value);
    EXPECT_EQ(platform::VariantEquals(a.value, b.value), c.equal) << c.name;
    // Asked both ways round: a comparison that looked only at the first text's length would call
    // "ab" equal to "abc" in one direction.
    EXPECT_EQ(platform::VariantEquals(b.value, a.value), c.equal) << c.name;
  }
}

TEST(Variant, CopyIsDeepAndClearFreesWhatTheValueOwns) {
  OwnedVariant text, bytes, target;
  MakeText(text.value, u"pump");
  MakeBytes(bytes.value, {9, 8, 7});

  MakeText(target.value, u"old value, freed by the copy");
  ASSERT_EQ(VariantCopy(&target.value, &text.value), S_OK);
  // Different buffers with the same text: sharing one would free it twice when both wrappers go.
  EXPECT_NE(target.value.bstrVal, text.value.bstrVal);
  EXPECT_TRUE(platform::VariantEquals(target.value, text.value));

  ASSERT_EQ(VariantCopy(&target.value, &bytes.value), S_OK);
  EXPECT_NE(target.value.parray, bytes.value.parray);
  // The source is cleared before the copy is used, so a shared array would show up here.
  ASSERT_EQ(VariantClear(&bytes.value), S_OK);
  EXPECT_EQ(bytes.value.vt, VT_EMPTY);
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(target.value.parray, 1, &upper), S_OK);  // the copy outlives the original
  // Three bytes from index 0 end at index 2.
  EXPECT_EQ(upper, 2);

  // Source and target are the same, so freeing the target first would destroy what is to be
  // copied.
  EXPECT_EQ(VariantCopy(&target.value, &target.value), S_OK);
  // Not an OwnedVariant: clearing this type is refused, and it owns nothing to free.
  VARIANT unknown;
  VariantInit(&unknown);
  unknown.vt = 9;  // an object reference: not a value this layer carries
  EXPECT_EQ(VariantCopy(&target.value, &unknown), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(&unknown), DISP_E_BADVARTYPE);
}

TEST(Variant, LockedArrayIsNotCleared) {
  OwnedVariant value;
  MakeBytes(value.value, {1});
  void* data = nullptr;
  SafeArrayAccessData(value.value.parray, &data);
  EXPECT_EQ(VariantClear(&value.value), DISP_E_ARRAYISLOCKED);
  // A refused clear leaves the type and the array in place, so after the unlock the wrapper can
  // still free them.
  EXPECT_EQ(value.value.vt, VT_ARRAY | VT_UI1);
  SafeArrayUnaccessData(value.value.parray);
}

TEST(Variant, SixteenByteFormOfPlainValues) {
  struct Case {
    VARTYPE type;
    LONGLONG bits;
    // The type comes first and the value starts at byte 8, low byte first: 0x12345678 becomes 78
    // 56 34 12. Bytes beyond the type's width are zero.
    std::vector<BYTE> stored;
  };
  const Case cases[] = {
      {VT_EMPTY, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {VT_I2, -2, {2, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0}},
      {VT_I4, 0x12345678, {3, 0, 0, 0, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}},
      {VT_UI1, 0xAB, {17, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0, 0, 0, 0, 0, 0, 0}},
      {VT_BOOL, 0xFFFF, {11, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}},
      {VT_R8, 0x3FF0000000000000, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},  // 1.0
  };
  for (const Case& c : cases) {
    VARIANT value;
    VariantInit(&value);
    value.vt = c.type;
    // Fills all eight bytes of the union. For the VT_I2 of -2 they are FE followed by seven FF, of
    // which just FE FF may reach the stored form.
    value.llVal = c.bits;
    BYTE stored[16];
    ASSERT_TRUE(platform::VariantToBytes16(value, stored)) << c.type;
    EXPECT_EQ(std::vector<BYTE>(stored, stored + 16), c.stored) << c.type;
    VARIANT loaded;
    ASSERT_TRUE(platform::VariantFromBytes16(stored, sizeof stored, &loaded));
    EXPECT_TRUE(platform::VariantEquals(loaded, value)) << c.type;
  }

  OwnedVariant text;
  MakeText(text.value, u"x");
  // 8 is VT_BSTR and the remaining bytes are zero.
  BYTE stored[16] = {8};
  EXPECT_FALSE(platform::VariantToBytes16(text.value, stored));
  VARIANT loaded;
  EXPECT_FALSE(platform::VariantFromBytes16(stored, sizeof stored, &loaded));  // a BSTR has no stored form
  // A type that can be loaded, so the length of 15 is the one reason left to refuse.
  stored[0] = VT_I4;
  EXPECT_FALSE(platform::VariantFromBytes16(stored, 15, &loaded));
}

TEST(Bstr, LengthIsStoredBeforeTheText) {
  // The length is given explicitly, so the zero inside does not end the text: 3 characters, 6
  // bytes, and a terminator after them at index 3.
  BSTR withZero = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(withZero), 3u);
  EXPECT_EQ(SysStringByteLen(withZero), 6u);
  EXPECT_EQ(withZero[3], 0);
  BSTR bytes = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(bytes), 3u);
  // 3 bytes hold one whole 16-bit character; the odd byte is not counted.
  EXPECT_EQ(SysStringLen(bytes), 1u);
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(zeros[0] | zeros[1], 0);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  for (BSTR text : {withZero, bytes, zeros, static_cast<BSTR>(nullptr)}) SysFreeString(text);
}

TEST(SafeArray, BoundsLocksAndCopies) {
  // No elements, starting at index 1. The upper bound is 1 + 0 - 1 = 0, below the lower one, which
  // is how an empty array shows.
  SAFEARRAYBOUND bound{0, 1};
  SAFEARRAY* empty = SafeArrayCreate(VT_UI1, 1, &bound);
  LONG lower = 0, upper = 0;
  ASSERT_EQ(SafeArrayGetLBound(empty, 1, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 0);
  // Dimensions are counted from 1, so 2 is out of range here.
  EXPECT_EQ(SafeArrayGetUBound(empty, 2, &upper), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(empty), S_OK);

  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 4);
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  EXPECT_EQ(SafeArrayGetElemsize(array), 1u);
  BYTE* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
  EXPECT_EQ(data[0] | data[1] | data[2] | data[3], 0);
  data[3] = 0x5A;
  // Refused while the data is accessed, and the array stays usable: the byte written above is
  // found in the copy below.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
  // The single access has already been released, so there is no lock left to give back.
  EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  EXPECT_NE(copy->pvData, array->pvData);
  EXPECT_EQ(static_cast<BYTE*>(copy->pvData)[3], 0x5A);
  // Null is how creation reports a refusal, here for BSTR elements and below for two dimensions.
  EXPECT_EQ(SafeArrayCreateVector(VT_BSTR, 0, 4), nullptr);
  SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_UI1, 2, two), nullptr);
  SafeArrayDestroy(copy);
  SafeArrayDestroy(array);
}
