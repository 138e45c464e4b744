/*
 * Keeps a code-page copy of the UTF-16 value in step with it: an accepted change refreshes the
 * copy, while loading goes the other way and rebuilds the value from the stored copy.
 */
#include "project/AttributeString.h"

#include <string>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "platform/win/CodePage.h"

CAttributeString::CAttributeString(CControlBase* owner) : CAttributeBase(owner, kTypeString) {
  VARIANT empty;
  VariantInit(&empty);
  empty.vt = VT_BSTR;
  // Gives an allocated BSTR of length zero rather than a null one, so a new attribute already
  // holds a text.
  empty.bstrVal = SysAllocStringLen(nullptr, 0);
  AssignValue(empty);
  VariantClear(&empty);
}

int CAttributeString::ReadFrom(COMMON_EX::CByteReader& reader) {
  const int result = CAttributeBase::ReadFrom(reader);
  if (result != kRecordRead) return result;
  CString text;
  if (!ReadCountedText(reader, text)) return kRecordBroken;
  // An empty trailer text leaves the value as the base record set it.
  if (text.IsEmpty()) return kRecordRead;
  // The trailer's text is the one that counts; it is restated without firing handlers.
  m_strText = text;
  const std::u16string wide = platform::AnsiToWide(text.GetString());
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  AssignValue(value);
  VariantClear(&value);
  return kRecordRead;
}

void CAttributeString::WriteTo(COMMON_EX::CByteWriter& writer) {
  CAttributeBase::WriteTo(writer);
  WriteCountedText(writer, m_strText);
}

int CAttributeString::SetValue(const VARIANT& value) {
  const int changed = CAttributeBase::SetValue(value);
  // A refused change returns 0 and leaves the kept text alone, still matching the old value.
  if (changed) RefreshText();
  return changed;
}

// A value that is not a text, or a null BSTR, empties the kept text.
void CAttributeString::RefreshText() {
  const VARIANT& value = Value();
  if (value.vt != VT_BSTR || !value.bstrVal) {
    m_strText.Empty();
    return;
  }
  const std::u16string_view wide(value.bstrVal, SysStringLen(value.bstrVal));
  m_strText = platform::WideToAnsi(wide).c_str();
}

CAttributeBase* CAttributeString::Clone(CControlBase* owner) {
  auto* copy = new CAttributeString(owner);
  CopyBaseTo(*copy);
  copy->m_strText = m_strText;
  return copy;
}
