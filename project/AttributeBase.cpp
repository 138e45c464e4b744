/*
 * Holds one typed, named value in a VARIANT and reads, writes and converts it. Typed setters and
 * record reading build a VARIANT and hand it to SetValue, which drops equal values, calls the
 * change handlers and marks the owner control and screen modified; AssignValue and CopyBaseTo
 * store directly instead. Handlers, creator and filler live in a process-wide table behind a
 * 16-bit number, and seldom-set data in another table keyed by the attribute's address.
 * CreateAttribute builds the objects on the heap or in an arena, and operator delete tells the two
 * apart.
 */
#include "project/AttributeBase.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InternedText.h"
#include "foundation/common/Language.h"
#include "platform/win/CodePage.h"
#include "project/AttributeArena.h"
#include "project/AttributeBool.h"
#include "project/AttributeBytesArray.h"
#include "project/AttributeDouble.h"
#include "project/AttributeEnum.h"
#include "project/AttributeInt.h"
#include "project/AttributeString.h"
#include "project/ControlBase.h"
#include "project/EventBase.h"
#include "project/SaveThroughWriter.h"
#include "project/ScreenBase.h"
#include "properties/AttrDspCreatorBase.h"
#include "properties/AttrDspCreators.h"
#include "properties/AttrDspFillCreatorBase.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

constexpr VARTYPE kByteArrayType = VT_ARRAY | VT_UI1;

// The value types the six attribute classes hold. A record with any other type is one this
// version does not understand, whatever its bytes would make of it.
bool IsStoredValueType(VARTYPE type) {
  return type == VT_EMPTY || type == VT_I2 || type == VT_I4 || type == VT_R8 || type == VT_BSTR ||
         type == kByteArrayType;
}

CString AnsiOfBstr(const VARIANT& value) {
  if (value.vt != VT_BSTR || !value.bstrVal) return CString();
  const std::u16string_view wide(value.bstrVal, SysStringLen(value.bstrVal));
  return CString(platform::WideToAnsi(wide).c_str());
}

// A text of `size` bytes that need not be terminated: up to its first zero byte.
std::string TextOfBytes(const BYTE* bytes, std::size_t size) {
  if (!bytes) return std::string();
  const auto* text = reinterpret_cast<const char*>(bytes);
  return std::string(text, strnlen(text, size));
}

int ClampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Reads the leading number and ignores what follows: "12abc" gives 12 and "abc" gives 0. A number
// too large is limited, not wrapped: "3000000000" gives 2147483647.
int ParseDecimal(LPCSTR text) { return text ? ClampToInt(std::strtoll(text, nullptr, 10)) : 0; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A pair of hex digits, or one digit when the second place holds the terminator; -1 for
// anything else.
int HexPair(char high, char low) {
  const int h = HexDigit(high);
  if (low == '\0') return h;
  const int l = HexDigit(low);
  return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// Digits after the point that the value needs, at most nine.
int DecimalsNeeded(double value) {
  const double fraction = value - std::floor(value);
  const long long scaled = static_cast<long long>(fraction * 1e9 + 0.5);
  if (scaled == 0) return 0;
  long long divisor = 100000000;
  for (int count = 1; count <= 9; ++count, divisor /= 10) {
    // The first divisor that leaves no remainder gives the count. For 2.25, scaled is 250000000:
    // dividing by 100000000 leaves 50000000, by 10000000 leaves nothing, so the answer is 2.
    if (scaled % divisor == 0) return count;
  }
  return 9;
}

// Whatever integer variant the value holds (SetBool stores 16 bits, SetInt 32, a record may
// hold others); 0 for anything that is not an integer.
int IntegerOf(const VARIANT& value) {
  switch (value.vt) {
    case VT_I1: return value.cVal;
    case VT_UI1: return value.bVal;
    case VT_I2: return value.iVal;
    case VT_UI2: return value.uiVal;
    case VT_BOOL: return value.boolVal ? 1 : 0;
    case VT_I4: return value.lVal;
    case VT_INT: return value.intVal;
    case VT_UI4: return ClampToInt(value.ulVal);
    case VT_UINT: return ClampToInt(value.uintVal);
    default: return 0;
  }
}

// The sets of handlers, creator and filler that attributes are bound to, numbered once for
// the process. Entry 0 is the empty set every attribute starts with. Entries never change or
// move once made, so a number read from an attribute is valid without a lock.
struct tagBinding {
  CEventBase* pre = nullptr;
  CEventBase* post = nullptr;
  CAttrDspCreatorBase* creator = nullptr;
  CAttrDspFillCreatorBase* filler = nullptr;
  bool operator==(const tagBinding&) const = default;
};

enum class BindingField { kPre, kPost, kCreator, kFiller };

// Reading a set by its number takes no lock; adding one takes the mutex and searches first, so
// that equal sets share one number. Sets are never removed, and the table does not own the objects
// its pointers name.
class CBindingTable {
 public:
  CBindingTable() { m_chunks[0].store(new tagBinding[kChunkSize](), std::memory_order_release); }

  const tagBinding& At(std::uint16_t id) const {
    // The upper byte of the number picks the chunk, the lower byte the entry: 517 is chunk 2,
    // entry 5. The acquire pairs with the release store that published the chunk.
    return m_chunks[id / kChunkSize].load(std::memory_order_acquire)[id % kChunkSize];
  }

  // The number of the set `from` with one field replaced by `pointer`.
  std::uint16_t With(std::uint16_t from, BindingField field, void* pointer) {
    // Every attribute of a type is bound the same way, so the same steps repeat: each
    // thread remembers the last steps it took, and only a new one takes the lock.
    struct Step {
      std::uint16_t from;
      BindingField field;
      void* pointer;
      std::uint16_t to;
      bool valid;
    };
    thread_local Step steps[256] = {};
    // Mixes all three parts of the step into one of 256 slots. Steps that meet in a slot only push
    // each other out, since the full comparison below decides. A remembered step cannot go stale,
    // because a numbered set never changes.
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(pointer) / 8 + from * 4 + static_cast<int>(field)) % 256;
    Step& step = steps[slot];
    if (step.valid && step.from == from && step.field == field && step.pointer == pointer) return step.to;
    // A copy is changed, not the entry, since other attributes may share the set `from`. Each step
    // yields a set of its own: a creator and then a handler lead from 0 through a set with the
    // creator alone to one with both.
    tagBinding wanted = At(from);
    switch (field) {
      case BindingField::kPre: wanted.pre = static_cast<CEventBase*>(pointer); break;
      case BindingField::kPost: wanted.post = static_cast<CEventBase*>(pointer); break;
      case BindingField::kCreator: wanted.creator = static_cast<CAttrDspCreatorBase*>(pointer); break;
      case BindingField::kFiller: wanted.filler = static_cast<CAttrDspFillCreatorBase*>(pointer); break;
    }
    const std::uint16_t to = Find(wanted);
    step = Step{from, field, pointer, to, true};
    return to;
  }

 private:
  static constexpr std::size_t kChunkSize = 256;
  // 256 chunks of 256 entries make 65536 sets, numbered 0 to 65535, as many as a 16-bit number can
  // tell apart.
  static constexpr std::size_t kChunkCount = 256;

  std::uint16_t Find(const tagBinding& wanted) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The counter is a size_t because m_count can reach 65536; a 16-bit counter would wrap before
    // that and the loop would not end.
    for (std::size_t id = 0; id < m_count; ++id) {
      if (At(static_cast<std::uint16_t>(id)) == wanted) return static_cast<std::uint16_t>(id);
    }
    if (m_count == kChunkSize * kChunkCount) {
      // Sets are made of process-wide singletons, a few hundred at most: this is a fault.
      std::fprintf(stderr, "tavolex: more than %zu attribute bindings\n", m_count);
      std::abort();
    }
    std::atomic<tagBinding*>& chunk = m_chunks[m_count / kChunkSize];
    // A chunk is made when its first entry is needed, and stored with release so that At can
    // follow the pointer without the mutex. Relaxed loads are enough here, under the mutex that
    // also covers the stores.
    if (!chunk.load(std::memory_order_relaxed)) chunk.store(new tagBinding[kChunkSize](), std::memory_order_release);
    chunk.load(std::memory_order_relaxed)[m_count % kChunkSize] = wanted;
    return static_cast<std::uint16_t>(m_count++);
  }

  std::atomic<tagBinding*> m_chunks[kChunkCount] = {};
  std::mutex m_mutex;
  std::size_t m_count = 1;
};

CBindingTable& Bindings() {
  static auto* table = new CBindingTable;  // attributes may outlive static teardown
  return *table;
}

// The grid's editor of a value type; controls and screen lists choose others for single
// attributes.
CAttrDspCreatorBase* DefaultCreatorOf(int type) {
  switch (type) {
    case CAttributeBase::kTypeBool:
    case CAttributeBase::kTypeEnum: return CAttrDspSelectCreator::GetInstance();
    case CAttributeBase::kTypeInt: return CAttrDspIntegerCreator::GetInstance();
    case CAttributeBase::kTypeDouble: return CAttrDspDoubleCreator::GetInstance();
    case CAttributeBase::kTypeBytesArray: return CAttrDspCustomDlgCreator::GetInstance();
    default: return CAttrDspStringCreator::GetInstance();
  }
}

// The caller must fill the member that belongs to `type` before the variant is copied or cleared;
// VariantClear on a VT_BSTR frees whatever its pointer holds.
void MakeVariant(VARIANT& value, VARTYPE type) {
  VariantInit(&value);
  value.vt = type;
}

}  // namespace

CAttributeBase::CAttributeBase(CControlBase* owner) : CAttributeBase(owner, kTypeBase) {}

CAttributeBase::CAttributeBase(CControlBase* owner, int type)
    : m_pOwnerControl(owner), m_nType(static_cast<std::uint8_t>(type)) {
  VariantInit(&m_value);
  SetEditorCreator(DefaultCreatorOf(type));
}

// Data an attribute gets only once a setter needs it. The record does not free `linked`:
// SetLinkedAttributes does, and the destructor calls it before dropping the record.
struct tagAttributeRare {
  CScreenBase* screen = nullptr;
  COMMON_EX::CMNEXList<CAttributeBase>* linked = nullptr;
  int wide[4] = {};  // by CAttributeBase::WideField
};

namespace {

// Finds an attribute's record by the attribute's address. The mutex guards the map alone, not the
// fields of a record, and a pointer handed out is good until Drop is called for that attribute.
class CRareTable {
 public:
  tagAttributeRare* Find(const CAttributeBase* attribute) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_records.find(attribute);
    return found != m_records.end() ? found->second.get() : nullptr;
  }
  tagAttributeRare& Make(const CAttributeBase* attribute) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::unique_ptr<tagAttributeRare>& record = m_records[attribute];
    if (!record) record = std::make_unique<tagAttributeRare>();
    return *record;
  }
  void Drop(const CAttributeBase* attribute) {
    // Declared before the lock and so destroyed after it: the map gives up the record under the
    // mutex, and its memory is freed once the mutex is open again.
    std::unique_ptr<tagAttributeRare> record;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_records.find(attribute);
    if (found == m_records.end()) return;
    record = std::move(found->second);
    m_records.erase(found);
  }

 private:
  std::mutex m_mutex;
  // The records do not move when the table grows: a holder may keep its pointer.
  std::unordered_map<const CAttributeBase*, std::unique_ptr<tagAttributeRare>> m_records;
};

CRareTable& RareTable() {
  static auto* table = new CRareTable;  // attributes may outlive static teardown
  return *table;
}

}  // namespace

// The linked list goes first, because it is reached through the rare record. Dropping the record
// matters beyond its memory: a later attribute made at the same address would otherwise get the
// old record from Make.
CAttributeBase::~CAttributeBase() {
  SetLinkedAttributes(nullptr);
  if (m_bRare) RareTable().Drop(this);
  VariantClear(&m_value);
}

tagAttributeRare* CAttributeBase::FindRare() const { return m_bRare ? RareTable().Find(this) : nullptr; }

tagAttributeRare& CAttributeBase::Rare() {
  tagAttributeRare& record = RareTable().Make(this);
  m_bRare = 1;
  return record;
}

int CAttributeBase::WideValue(WideField field) const {
  const tagAttributeRare* rare = FindRare();
  return rare ? rare->wide[field] : 0;
}

void CAttributeBase::SetWideValue(std::int8_t& stored, WideField field, int value) {
  // -127 to 127 are kept in the byte itself; -128 or 200 goes to the rare record and the byte
  // takes the mark kWide. Going back to a small value leaves the old one in the record.
  if (value > INT8_MIN && value <= INT8_MAX) {
    stored = static_cast<std::int8_t>(value);
    return;
  }
  Rare().wide[field] = value;
  stored = kWide;
}

void CAttributeBase::SetOwnerScreen(CScreenBase* screen) {
  if (screen) Rare().screen = screen;
  else if (tagAttributeRare* rare = FindRare()) rare->screen = nullptr;
}

CScreenBase* CAttributeBase::GetOwnerScreen() const {
  const tagAttributeRare* rare = FindRare();
  return rare ? rare->screen : nullptr;
}

COMMON_EX::CMNEXList<CAttributeBase>* CAttributeBase::GetLinkedAttributes() const {
  const tagAttributeRare* rare = FindRare();
  return rare ? rare->linked : nullptr;
}

// Returns the bytes the record used, 0 for a record this attribute does not take, and -1 for a
// broken one.
int CAttributeBase::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  const int result = ReadFrom(reader);
  if (result == kRecordRead) return static_cast<int>(reader.Position());
  return result == kRecordNotTaken ? 0 : -1;
}

int CAttributeBase::Save(BYTE* out, UINT capacity) {
  return SaveThroughWriter(out, capacity, [this](CByteWriter& writer) { WriteTo(writer); });
}

// kRecordBroken means that bytes are missing or a length is negative; kRecordNotTaken, that the
// type or value is not one for this attribute. Nothing is undone on failure: a record that breaks
// in its value has already replaced the name.
int CAttributeBase::ReadFrom(CByteReader& reader) {
  INT type = 0;
  INT nameLength = 0;
  if (!reader.ReadI32(type) || !reader.ReadI32(nameLength) || nameLength < 0) return kRecordBroken;
  // A record of another class would be written back without that class's trailer.
  if (type != m_nType) return kRecordNotTaken;
  const BYTE* name = reader.Take(static_cast<std::size_t>(nameLength));
  WORD valueType = 0;
  if ((!name && nameLength > 0) || !reader.ReadU16(valueType)) return kRecordBroken;
  if (!IsStoredValueType(valueType)) return kRecordNotTaken;
  // Up to its first zero byte, as a name has always been read.
  m_nName = name ? COMMON_EX::InternTextNumber(std::string_view(reinterpret_cast<const char*>(name),
                                                                static_cast<std::size_t>(nameLength)))
                 : 0;
  const int value = ReadValue(reader, valueType);
  if (value != kRecordRead) return value;
  INT readOnly = 0;
  INT shown = 0;
  if (!reader.ReadI32(readOnly) || !reader.ReadI32(shown)) return kRecordBroken;
  SetReadOnly(readOnly);
  SetShown(shown);
  return kRecordRead;
}

// Texts and byte arrays carry a byte count and then the bytes; the other types fill a fixed 14
// bytes. A value that is stored goes through SetValue, so reading can run change handlers and mark
// the owner modified.
int CAttributeBase::ReadValue(CByteReader& reader, VARTYPE type) {
  if (type == VT_BSTR || type == kByteArrayType) {
    INT count = 0;
    if (!reader.ReadI32(count) || count < 0) return kRecordBroken;
    const BYTE* bytes = reader.Take(static_cast<std::size_t>(count));
    if (!bytes && count > 0) return kRecordBroken;
    if (type == VT_BSTR && m_nType != kTypeString) {
      // Another class holding a text keeps it exactly as saved, so that it saves the same.
      SetWideValue(bytes, static_cast<std::size_t>(count) / 2);
      return kRecordRead;
    }
    if (count == 0) return kRecordRead;
    // A String's stored text is taken as ANSI up to its first zero byte, as files have always
    // been read; its trailer restates the full text.
    if (type == VT_BSTR) SetString(TextOfBytes(bytes, static_cast<std::size_t>(count)).c_str());
    else SetBytes(bytes, static_cast<UINT>(count));
    return kRecordRead;
  }
  // The 16-byte form starts with the type, low byte first, which the caller has already read; the
  // other 14 bytes come from the record. VT_I4 is 3, so its form starts 03 00.
  BYTE form[16] = {static_cast<BYTE>(type & 0xFF), static_cast<BYTE>(type >> 8)};
  if (!reader.ReadBytes(form + 2, sizeof form - 2)) return kRecordBroken;
  VARIANT value;
  if (!platform::VariantFromBytes16(form, sizeof form, &value)) return kRecordNotTaken;
  SetValue(value);
  return kRecordRead;
}

// The order of these fields is the record's format: ReadFrom takes them in the same order, so the
// two must change together.
void CAttributeBase::WriteTo(CByteWriter& writer) {
  writer.WriteI32(m_nType);
  WriteInternedNumber(writer, m_nName);
  WriteValue(writer);
  writer.WriteI32(IsReadOnly());
  writer.WriteI32(IsShown());
}

void CAttributeBase::WriteValue(CByteWriter& writer) const {
  writer.WriteU16(m_value.vt);
  if (m_value.vt == VT_BSTR) {
    // Counted in bytes, not characters: two UTF-16 units are written as a 4 and then 4 bytes,
    // without a terminator. A null BSTR counts 0.
    const UINT bytes = SysStringByteLen(m_value.bstrVal);
    writer.WriteI32(static_cast<INT>(bytes));
    writer.WriteBytes(m_value.bstrVal, bytes);
    return;
  }
  if (m_value.vt & VT_ARRAY) {
    const SIZE_T bytes = m_value.parray ? platform::SafeArrayDataBytes(m_value.parray) : 0;
    writer.WriteI32(static_cast<INT>(bytes));
    writer.WriteBytes(m_value.parray ? m_value.parray->pvData : nullptr, bytes);
    return;
  }
  BYTE form[16] = {static_cast<BYTE>(m_value.vt & 0xFF), static_cast<BYTE>(m_value.vt >> 8)};
  platform::VariantToBytes16(m_value, form);
  writer.WriteBytes(form + 2, sizeof form - 2);
}

// Returns 1 when the value was replaced, 0 when it was equal, refused by the pre-change handler or
// not copied. The pre-change handler gets the new value while the old one is still stored; the
// post-change handler runs with the new one in place. Both run only while m_nEvents is 1.
int CAttributeBase::SetValue(const VARIANT& value) {
  if (platform::VariantEquals(value, m_value)) return 0;
  // The reference stays good even if a handler rebinds this attribute, because sets never move;
  // the post-change handler called below is still the one bound at the start.
  const tagBinding& binding = Bindings().At(m_nBinding);
  if (m_nEvents == 1 && binding.pre && !binding.pre->Execute(this, value)) return 0;
  if (FAILED(VariantCopy(&m_value, &value))) return 0;
  if (m_nEvents == 1 && binding.post) binding.post->Execute(this, m_value);
  if (m_pOwnerControl) m_pOwnerControl->MarkModified();
  if (m_bRare) {
    if (CScreenBase* screen = GetOwnerScreen()) screen->SetModified();
  }
  return 1;
}

void CAttributeBase::AssignValue(const VARIANT& value) { VariantCopy(&m_value, &value); }

void CAttributeBase::SetWideValue(const BYTE* units, std::size_t count) {
  std::u16string text(count, u'\0');
  // Each unit is put together from two bytes, low byte first: 41 00 gives U+0041. This way `units`
  // need not be aligned for 16-bit reads.
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
  VARIANT value;
  MakeVariant(value, VT_BSTR);
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(count));
  SetValue(value);
  // SetValue has made its own copy or kept the old value, so the temporary BSTR is freed here
  // either way.
  VariantClear(&value);
}

// Parses the text by the attribute's type; null counts as empty. Numbers and texts return
// SetValue's answer, 0 when nothing changed, while a byte array and the base type answer 1
// regardless.
int CAttributeBase::SetFromText(LPCSTR text) {
  if (!text) text = "";
  VARIANT value;
  switch (m_nType) {
    case kTypeBool:
      MakeVariant(value, VT_I2);
      value.iVal = static_cast<SHORT>(ParseDecimal(text));
      return SetValue(value);
    case kTypeInt:
      MakeVariant(value, VT_I4);
      value.lVal = ParseDecimal(text);
      return SetValue(value);
    case kTypeDouble:
      MakeVariant(value, VT_R8);
      value.dblVal = std::strtod(text, nullptr);
      return SetValue(value);
    case kTypeString:
    case kTypeEnum: {
      const std::u16string wide = platform::AnsiToWide(text);
      MakeVariant(value, VT_BSTR);
      value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      const int changed = SetValue(value);
      VariantClear(&value);
      return changed;
    }
    case kTypeBytesArray:
      SetBytes(reinterpret_cast<const BYTE*>(text), static_cast<UINT>(std::strlen(text) + 1));
      return 1;
    default:
      return 1;
  }
}

int CAttributeBase::SetFromWideText(LPCWSTR text) {
  const std::u16string wide = text ? std::u16string(text) : std::u16string();
  switch (m_nType) {
    case kTypeBool:
    case kTypeInt:
    case kTypeDouble:
      return SetFromText(platform::WideToAnsi(wide).c_str());
    case kTypeBytesArray:
      // The leading bytes of the UTF-16 text, one per character and one for the terminator.
      SetBytes(reinterpret_cast<const BYTE*>(wide.c_str()), static_cast<UINT>(wide.size() + 1));
      return 1;
    default:
      return 1;
  }
}

// VariantCopy clears `out` first, so it must be an initialised variant; the caller then owns the
// copy and has to clear it.
void CAttributeBase::GetValue(VARIANT& out) const { VariantCopy(&out, &m_value); }

void CAttributeBase::ToText(CString& out, LPCSTR format) {
  switch (m_nType) {
    case kTypeBool:
    case kTypeInt:
      out.Format(format ? format : "%d", ToInt());
      return;
    case kTypeDouble: {
      const double value = m_value.vt == VT_R8 ? m_value.dblVal : 0.0;
      if (format) {
        out.Format(format, value);
        return;
      }
      CString decimals;
      // Builds a format first and then uses it: 2.25 needs two digits, so `decimals` becomes
      // "%.2f" and the text "2.25".
      decimals.Format("%%.%df", DecimalsNeeded(value));
      out.Format(decimals.GetString(), value);
      return;
    }
    case kTypeString:
      out.Format(format ? format : "%s", AnsiOfBstr(m_value).GetString());
      return;
    case kTypeBytesArray: {
      UINT length = 0;
      GetBytes(nullptr, length);
      std::vector<BYTE> bytes(length);
      GetBytes(bytes.data(), length);
      out = TextOfBytes(bytes.data(), length).c_str();
      return;
    }
    default:
      out = "(Error)";
      return;
  }
}

int CAttributeBase::ToInt() {
  switch (m_nType) {
    case kTypeBool:
    case kTypeInt:
    case kTypeEnum:
      return IntegerOf(m_value);
    case kTypeDouble: {
      const double value = m_value.vt == VT_R8 ? m_value.dblVal + 0.5 : 0.0;
      if (!(value < 2147483648.0)) return INT_MAX;  // also NaN
      return value > -2147483649.0 ? static_cast<int>(value) : INT_MIN;
    }
    case kTypeString:
      return ParseDecimal(AnsiOfBstr(m_value).GetString());
    default:
      return 0;
  }
}

CAttributeBase* CAttributeBase::Clone(CControlBase* owner) {
  auto* copy = new CAttributeBase(owner);
  CopyBaseTo(*copy);
  return copy;
}

void CAttributeBase::CopyBaseTo(CAttributeBase& copy) const {
  copy.m_nName = m_nName;
  copy.m_nType = m_nType;
  VariantCopy(&copy.m_value, &m_value);
  copy.SetReadOnly(IsReadOnly());
  copy.SetShown(IsShown());
  // The handlers go with the copy; the property grid's creator and filler do not: the copy
  // has its value type's own, as made.
  const tagBinding& binding = Bindings().At(m_nBinding);
  copy.SetPreChangeHandler(binding.pre);
  copy.SetPostChangeHandler(binding.post);
}

void CAttributeBase::SetName(LPCSTR name) { m_nName = name ? COMMON_EX::InternTextNumber(name) : 0; }

void CAttributeBase::SetPreChangeHandler(CEventBase* handler) {
  m_nBinding = Bindings().With(m_nBinding, BindingField::kPre, handler);
}
void CAttributeBase::SetPostChangeHandler(CEventBase* handler) {
  m_nBinding = Bindings().With(m_nBinding, BindingField::kPost, handler);
}
CEventBase* CAttributeBase::GetPreChangeHandler() const { return Bindings().At(m_nBinding).pre; }
CEventBase* CAttributeBase::GetPostChangeHandler() const { return Bindings().At(m_nBinding).post; }

void CAttributeBase::SetEditorCreator(CAttrDspCreatorBase* creator) {
  m_nBinding = Bindings().With(m_nBinding, BindingField::kCreator, creator);
}
CAttrDspCreatorBase* CAttributeBase::GetEditorCreator() const { return Bindings().At(m_nBinding).creator; }
void CAttributeBase::SetFiller(CAttrDspFillCreatorBase* filler) {
  m_nBinding = Bindings().With(m_nBinding, BindingField::kFiller, filler);
}
CAttrDspFillCreatorBase* CAttributeBase::GetFiller() const { return Bindings().At(m_nBinding).filler; }

void CAttributeBase::SetNameById(UINT id) {
  // Interned texts: the name is compared, and taken, by pointer.
  LPCSTR text = CLanguage::GetInstance().LoadSharedText(id);
  // A missing text keeps whatever name the attribute has.
  if (*text) m_nName = COMMON_EX::InternedNumberOf(text);
}

int CAttributeBase::IsNamed(UINT id) {
  if (!m_nName) return 0;
  // The name is interned, as the table's texts are: they match by pointer.
  LPCSTR chosen = nullptr;
  if (!CLanguage::GetInstance().TranslateSharedText(COMMON_EX::InternedTextOf(m_nName), id, chosen)) return 0;
  // Asking can rename the attribute: when the lookup hands back a text in `chosen`, the name
  // switches to it. The answer is 1 either way.
  if (chosen) m_nName = COMMON_EX::InternedNumberOf(chosen);
  return 1;
}

// Matches the name in either language and moves it to the one in use: with a Chinese interface, a
// name equal to `english` becomes `chinese` and the answer is 1. A name that is neither stays as
// it is. The arguments need not be interned, so they are compared by content.
int CAttributeBase::IsNamedAs(LPCSTR chinese, LPCSTR english) {
  if (!m_nName || !chinese || !english) return 0;
  const bool chineseUi = CLanguage::GetInstance().IsChinese() == 1;
  LPCSTR own = chineseUi ? chinese : english;
  LPCSTR other = chineseUi ? english : chinese;
  LPCSTR name = COMMON_EX::InternedTextOf(m_nName);
  if (std::strcmp(name, own) == 0) return 1;
  if (std::strcmp(name, other) != 0) return 0;
  SetName(own);
  return 1;
}

CAttributeDspBase* CAttributeBase::CreateEditor(const CRect& rect, UINT rowIndex, CWnd* parent) {
  CAttrDspCreatorBase* creator = GetEditorCreator();
  return creator ? creator->Create(this, rect, rowIndex, parent) : nullptr;
}

int CAttributeBase::FillEditor(CWnd* window, int reset) {
  CAttrDspFillCreatorBase* filler = GetFiller();
  return filler ? filler->Fill(this, window, reset) : 0;
}

// Takes ownership of `list`; the one held before is emptied and deleted. Null makes no record
// where there is none.
void CAttributeBase::SetLinkedAttributes(COMMON_EX::CMNEXList<CAttributeBase>* list) {
  tagAttributeRare* rare = list ? &Rare() : FindRare();
  if (!rare) return;
  if (rare->linked) {
    rare->linked->RemoveAll();
    delete rare->linked;
  }
  rare->linked = list;
}

// With an owner control, its lock alone decides. Without one, the attribute is locked as soon as
// the owner of one linked attribute reports 1; entries without an item or an owner are passed
// over.
int CAttributeBase::IsLocked() {
  if (m_pOwnerControl) return m_pOwnerControl->GetLock();
  COMMON_EX::CMNEXList<CAttributeBase>* linked = GetLinkedAttributes();
  if (!linked) return 0;
  for (auto* node = linked->GetHead(); node; node = node->pNext) {
    CControlBase* owner = node->pItem ? node->pItem->GetOwnerControl() : nullptr;
    if (owner && owner->GetLock() == 1) return 1;
  }
  return 0;
}

int CAttributeBase::Differs(const CAttributeBase& other) const {
  return m_nType != other.m_nType || !platform::VariantEquals(m_value, other.m_value) ? 1 : 0;
}

void CAttributeBase::SetBool(SHORT value) {
  VARIANT variant;
  MakeVariant(variant, VT_I2);
  variant.iVal = value;
  SetValue(variant);
}

void CAttributeBase::SetInt(INT value) {
  VARIANT variant;
  MakeVariant(variant, VT_I4);
  variant.lVal = value;
  SetValue(variant);
}

void CAttributeBase::SetDouble(double value) {
  VARIANT variant;
  MakeVariant(variant, VT_R8);
  variant.dblVal = value;
  SetValue(variant);
}

void CAttributeBase::SetString(LPCSTR text) {
  const std::u16string wide = platform::AnsiToWide(text ? text : "");
  VARIANT variant;
  MakeVariant(variant, VT_BSTR);
  variant.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  SetValue(variant);
  VariantClear(&variant);
}

void CAttributeBase::SetBytes(const BYTE* bytes, UINT length) {
  VARIANT variant;
  MakeVariant(variant, kByteArrayType);
  variant.parray = SafeArrayCreateVector(VT_UI1, 0, length);
  if (!variant.parray) return;
  if (bytes && length) std::memcpy(variant.parray->pvData, bytes, length);
  SetValue(variant);
  VariantClear(&variant);
}

// Takes two characters at a time: "41ZZ42" gives 41 41 42, and a last single digit stands alone,
// so "0A1" gives 0A 01. A bad pair at the very start gives 0.
void CAttributeBase::SetBytesFromHex(LPCSTR text) {
  std::vector<BYTE> bytes;
  const std::size_t length = text ? std::strlen(text) : 0;
  int previous = 0;
  for (std::size_t i = 0; i < length; i += 2) {
    const int value = HexPair(text[i], i + 1 < length ? text[i + 1] : '\0');
    // A pair that is not hexadecimal repeats the byte before it.
    previous = value < 0 ? previous : value;
    bytes.push_back(static_cast<BYTE>(previous));
  }
  SetBytes(bytes.data(), static_cast<UINT>(bytes.size()));
}

// `length` is only an output: the size of `buffer` is not checked, so it must hold
// GetBytesLength() bytes. A call with a null buffer gives that number. With no array stored,
// length is 0 and the buffer stays untouched.
void CAttributeBase::GetBytes(BYTE* buffer, UINT& length) const {
  length = static_cast<UINT>(GetBytesLength());
  if (buffer && length) std::memcpy(buffer, m_value.parray->pvData, length);
}

int CAttributeBase::GetBytesLength() const {
  if (m_value.vt != kByteArrayType || !m_value.parray) return 0;
  return static_cast<int>(platform::SafeArrayDataBytes(m_value.parray));
}

// The reader moves past all the counted bytes, while `out` ends at the first zero among them. A
// negative count or too few bytes returns false and leaves `out` alone.
bool CAttributeBase::ReadCountedText(CByteReader& reader, CString& out) {
  INT length = 0;
  if (!reader.ReadI32(length) || length < 0) return false;
  const BYTE* bytes = reader.Take(static_cast<std::size_t>(length));
  if (!bytes && length > 0) return false;
  out = TextOfBytes(bytes, static_cast<std::size_t>(length)).c_str();
  return true;
}

bool CAttributeBase::ReadInternedText(CByteReader& reader, LPCSTR& out) {
  INT length = 0;
  if (!reader.ReadI32(length) || length < 0) return false;
  const BYTE* bytes = reader.Take(static_cast<std::size_t>(length));
  if (!bytes && length > 0) return false;
  out = bytes ? COMMON_EX::InternText(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)))
              : "";
  return true;
}

bool CAttributeBase::ReadInternedNumber(CByteReader& reader, std::uint32_t& out) {
  LPCSTR text = "";
  if (!ReadInternedText(reader, text)) return false;
  out = COMMON_EX::InternedNumberOf(text);
  return true;
}

// Writes the byte count and then the bytes without a terminator, so "abc" becomes a 3 and three
// bytes. `text` must not be null.
void CAttributeBase::WriteCountedText(CByteWriter& writer, LPCSTR text) {
  const std::size_t length = std::strlen(text);
  writer.WriteI32(static_cast<INT>(length));
  writer.WriteBytes(text, length);
}

void CAttributeBase::WriteCountedText(CByteWriter& writer, const CString& text) {
  writer.WriteI32(text.GetLength());
  writer.WriteBytes(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

namespace {

// The object size of the class CreateAttribute makes for the type code; 0 for none.
std::size_t AttributeObjectSize(int type) {
  switch (type) {
    case CAttributeBase::kTypeBool: return sizeof(CAttributeBool);
    case CAttributeBase::kTypeInt: return sizeof(CAttributeInt);
    case CAttributeBase::kTypeDouble: return sizeof(CAttributeDouble);
    case CAttributeBase::kTypeString: return sizeof(CAttributeString);
    case CAttributeBase::kTypeEnum: return sizeof(CAttributeEnum);
    case CAttributeBase::kTypeBytesArray: return sizeof(CAttributeBytesArray);
    default: return 0;
  }
}

template <typename Attribute>
CAttributeBase* MakeIn(void* room, CControlBase* owner) {
  static_assert(alignof(Attribute) <= 8, "the arena aligns to 8 bytes");
  return ::new (room) Attribute(owner);
}

}  // namespace

// With a destroying delete the language does not run the destructor first; this function does. The
// flag and the type are read beforehand, as the object's members are gone afterwards. Arena room
// is only marked and stays in its block until Release; other objects go back to the heap.
void CAttributeBase::operator delete(CAttributeBase* attribute, std::destroying_delete_t) {
  const bool inArena = attribute->m_bInArena;
  const std::size_t size = AttributeObjectSize(attribute->m_nType);
  attribute->~CAttributeBase();
  if (inArena) CAttributeArena::MarkDestroyed(attribute, size);
  else ::operator delete(attribute);
}

CAttributeBase* CreateAttribute(CControlBase* owner, int type, CAttributeArena& arena) {
  const std::size_t size = AttributeObjectSize(type);
  // An unknown type is turned away before any room is taken, since the arena does not take room
  // back singly.
  if (!size) return nullptr;
  void* room = arena.Allocate(size);
  CAttributeBase* attribute = nullptr;
  switch (type) {
    case CAttributeBase::kTypeBool: attribute = MakeIn<CAttributeBool>(room, owner); break;
    case CAttributeBase::kTypeInt: attribute = MakeIn<CAttributeInt>(room, owner); break;
    case CAttributeBase::kTypeDouble: attribute = MakeIn<CAttributeDouble>(room, owner); break;
    case CAttributeBase::kTypeString: attribute = MakeIn<CAttributeString>(room, owner); break;
    case CAttributeBase::kTypeEnum: attribute = MakeIn<CAttributeEnum>(room, owner); break;
    default: attribute = MakeIn<CAttributeBytesArray>(room, owner); break;
  }
  // Without this flag, operator delete would hand memory from inside a block to the heap. It is
  // set once the constructor has made the object.
  attribute->m_bInArena = 1;
  return attribute;
}

// Makes each object in its own heap allocation, which delete gives back at once. Returns null for
// kTypeBase and for unknown codes.
CAttributeBase* CreateAttribute(CControlBase* owner, int type) {
  switch (type) {
    case CAttributeBase::kTypeBool:
      return new CAttributeBool(owner);
    case CAttributeBase::kTypeInt:
      return new CAttributeInt(owner);
    case CAttributeBase::kTypeDouble:
      return new CAttributeDouble(owner);
    case CAttributeBase::kTypeString:
      return new CAttributeString(owner);
    case CAttributeBase::kTypeEnum:
      return new CAttributeEnum(owner);
    case CAttributeBase::kTypeBytesArray:
      return new CAttributeBytesArray(owner);
    default:
      return nullptr;
  }
}
