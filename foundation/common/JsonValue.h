// A shared handle to a JSON value: a reference count and the value. Copies add to the count;
// the last handle to go deletes the value. A value made with new has a count of its own; the
// values of a parsed reply share their document's count (JsonDocument.h), so a handle into
// the tree keeps the whole reply alive after the root's handle is gone. The count is atomic:
// replies are parsed on worker threads and their handles handed to the UI thread, so two
// threads may copy and drop handles to one value at once.
//
// The accessors never fail: whatever is missing or of the wrong kind reads as a new JsonNull
// (text "null", 0, false), and an empty handle (default-made or released) reads as null too.
#pragma once

#include "foundation/common/IJsonValue.h"

class JsonArray;
class JsonObject;
struct JsonShareCount;

class JsonValue {
 public:
  JsonValue() = default;
  // Takes ownership of a value made with new.
  explicit JsonValue(IJsonValue* value);
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue() { Release(); }

  // Gives up this handle's share; the value goes with the last share. The handle is empty
  // afterwards.
  void Release();
  bool IsEmpty() const { return m_pValue == nullptr; }

  // The value; a shared null for an empty handle.
  const IJsonValue& Get() const;
  const IJsonValue* operator->() const { return &Get(); }
  // Null when the value is of another kind.
  const JsonObject* GetObject() const;
  const JsonArray* GetArray() const;

  JsonValue GetMember(const char* name) const;
  // For an array the element, for an object the member at that position in insertion order.
  JsonValue GetItem(int index) const;
  JsonText GetMemberString(const char* name) const { return GetMember(name)->AsString(); }
  int GetMemberInt(const char* name) const { return GetMember(name)->AsInt(); }
  JsonText GetItemString(int index) const { return GetItem(index)->AsString(); }

 private:
  friend class JsonDocument;
  // A handle that takes over one share of the count the caller already holds (or none, for a
  // handle kept inside the count's own document).
  JsonValue(JsonShareCount* count, IJsonValue* value) : m_pCount(count), m_pValue(value) {}

  static JsonValue MakeNull();

  JsonShareCount* m_pCount = nullptr;
  IJsonValue* m_pValue = nullptr;
};
