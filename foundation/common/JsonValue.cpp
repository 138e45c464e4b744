/*
 * Pairs a value pointer with an atomic share count and deletes the value, or the whole document
 * holding it, when the last share goes. Lookups return handles of their own, so a result does not
 * depend on the handle it came from. A failed lookup yields a new null value, which lets callers
 * chain lookups without checking each step.
 */
#include "foundation/common/JsonValue.h"

#include <utility>

#include "foundation/common/JsonArray.h"
#include "foundation/common/JsonDocument.h"
#include "foundation/common/JsonObject.h"
#include "foundation/common/JsonScalars.h"

JsonValue::JsonValue(IJsonValue* value) : m_pValue(value) {
  if (m_pValue) m_pCount = new JsonShareCount;
}

JsonValue::JsonValue(const JsonValue& other) : m_pCount(other.m_pCount), m_pValue(other.m_pValue) {
  // Relaxed order is enough: the source handle already holds a share, so the count cannot reach
  // zero meanwhile.
  if (m_pCount) m_pCount->shares.fetch_add(1, std::memory_order_relaxed);
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : m_pCount(std::exchange(other.m_pCount, nullptr)), m_pValue(std::exchange(other.m_pValue, nullptr)) {}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (other.m_pCount == m_pCount) return *this;
  if (other.m_pCount) other.m_pCount->shares.fetch_add(1, std::memory_order_relaxed);
  Release();
  m_pCount = other.m_pCount;
  m_pValue = other.m_pValue;
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  // Releasing first on a self-move would drop the value this handle is meant to keep.
  if (this == &other) return *this;
  Release();
  m_pCount = std::exchange(other.m_pCount, nullptr);
  m_pValue = std::exchange(other.m_pValue, nullptr);
  return *this;
}

void JsonValue::Release() {
  // The last share's owner must see every write made through the others before it deletes.
  if (m_pCount && m_pCount->shares.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    if (m_pCount->document) {
      delete m_pCount->document;  // the value and its count live in it
    } else {
      delete m_pValue;
      delete m_pCount;
    }
  }
  // Clearing both pointers makes a second Release, or the destructor after it, do nothing.
  m_pCount = nullptr;
  m_pValue = nullptr;
}

const IJsonValue& JsonValue::Get() const {
  // Static, so the returned reference stays valid after the empty handle is gone.
  static const JsonNull emptyHandleValue;
  if (!m_pValue) return emptyHandleValue;
  return *m_pValue;
}

// The cast gives null both for another kind of value and for an empty handle, so callers need one
// test.
const JsonObject* JsonValue::GetObject() const { return dynamic_cast<const JsonObject*>(m_pValue); }

const JsonArray* JsonValue::GetArray() const { return dynamic_cast<const JsonArray*>(m_pValue); }

JsonValue JsonValue::GetMember(const char* name) const {
  const JsonObject* object = GetObject();
  const JsonValue* member = object && name ? object->FindMember(name) : nullptr;
  // Returning a copy takes a share of the member's count.
  return member ? *member : MakeNull();
}

JsonValue JsonValue::GetItem(int index) const {
  const JsonValue* item = nullptr;
  if (const JsonArray* array = GetArray()) item = array->GetItem(index);
  if (const JsonObject* object = GetObject()) item = object->GetMemberAt(index);
  // A value that is neither an array nor an object leaves item null and reads as null here.
  return item ? *item : MakeNull();
}

JsonValue JsonValue::MakeNull() { return JsonValue(new JsonNull); }
