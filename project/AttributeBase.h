// A named, typed value of a control or a screen: what the property grid shows as one row and
// what the project file stores as one attribute record.
//
// Every change of the value goes through SetValue: the pre-change handler may refuse it, the
// post-change handler hears of it, and the owning control and screen are marked modified.
// Loading runs through SetValue too, before the owning list attaches any handler.
//
// Record: i32 type code, i32 name length and the name, u16 value type, the value (texts and
// byte arrays: i32 byte count and the bytes; anything else the 16-byte stored form whose
// first word is the type), i32 read-only flag, i32 shown flag; then the class's own trailer.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/common/InternedText.h"
#include "foundation/common/MNEXList.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/String.h"
#include "platform/win/Variant.h"

namespace COMMON_EX {
class CByteReader;
class CByteWriter;
}  // namespace COMMON_EX

class CAttrDspCreatorBase;
class CAttributeArena;
class CAttrDspFillCreatorBase;
class CAttributeDspBase;
class CControlBase;
class CEventBase;
class CRect;
class CScreenBase;
class CWnd;

struct tagAttributeRare;

class CAttributeBase : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  enum : int { kTypeBase = 0, kTypeBool = 1, kTypeInt = 2, kTypeDouble = 3, kTypeString = 4, kTypeEnum = 5,
               kTypeBytesArray = 6 };
  // ReadFrom's answers besides success: a record of a kind this version does not take (its
  // list ends there), and a record that is cut short or contradicts itself.
  enum : int { kRecordRead = 1, kRecordNotTaken = 0, kRecordBroken = -1 };

  explicit CAttributeBase(CControlBase* owner = nullptr);
  ~CAttributeBase() override;
  // An attribute may live in its list's arena (AttributeArena.h) rather than on the heap;
  // deleting it works the same either way.
  void operator delete(CAttributeBase* attribute, std::destroying_delete_t);

  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  virtual int SetValue(const VARIANT& value);
  virtual int SetFromWideText(LPCWSTR text);
  virtual int SetFromText(LPCSTR text);
  virtual void GetValue(VARIANT& out) const;
  virtual void ToText(CString& out, LPCSTR format = nullptr);
  virtual int ToInt();
  virtual CAttributeBase* Clone(CControlBase* owner);

  // The record through the reader or writer of an enclosing record (an attribute list).
  virtual int ReadFrom(COMMON_EX::CByteReader& reader);
  virtual void WriteTo(COMMON_EX::CByteWriter& writer);

  int GetType() const { return m_nType; }
  const VARIANT& Value() const { return m_value; }

  void SetName(LPCSTR name);
  // Null when the attribute has no name.
  LPCSTR GetName() const { return m_nName ? COMMON_EX::InternedTextOf(m_nName) : nullptr; }
  void SetNameById(UINT id);
  int IsNamed(UINT id);
  int IsNamedAs(LPCSTR chinese, LPCSTR english);

  void SetReadOnly(int flag) { SetSmall(m_nReadOnly, kWideReadOnly, flag); }
  int IsReadOnly() const { return Small(m_nReadOnly, kWideReadOnly); }
  void SetShown(int flag) { SetSmall(m_nShown, kWideShown, flag); }
  int IsShown() const { return Small(m_nShown, kWideShown); }
  void SetEventsEnabled(int flag) { SetSmall(m_nEvents, kWideEvents, flag); }
  int AreEventsEnabled() const { return Small(m_nEvents, kWideEvents); }

  void SetPreChangeHandler(CEventBase* handler);
  void SetPostChangeHandler(CEventBase* handler);
  CEventBase* GetPreChangeHandler() const;
  CEventBase* GetPostChangeHandler() const;
  int HasPostChangeHandler() const { return GetPostChangeHandler() ? 1 : 0; }

  void SetEditorCreator(CAttrDspCreatorBase* creator);
  CAttrDspCreatorBase* GetEditorCreator() const;
  void SetFiller(CAttrDspFillCreatorBase* filler);
  CAttrDspFillCreatorBase* GetFiller() const;
  CAttributeDspBase* CreateEditor(const CRect& rect, UINT rowIndex, CWnd* parent);
  int FillEditor(CWnd* window, int reset);

  void SetMixed() { m_bMixed = 1; }
  int IsMixed() const { return m_bMixed; }
  // Takes the list (not its items) and drops the one held before.
  void SetLinkedAttributes(COMMON_EX::CMNEXList<CAttributeBase>* list);
  COMMON_EX::CMNEXList<CAttributeBase>* GetLinkedAttributes() const;
  int IsLocked();

  CControlBase* GetOwnerControl() const { return m_pOwnerControl; }
  void SetOwnerScreen(CScreenBase* screen);
  CScreenBase* GetOwnerScreen() const;

  int Differs(const CAttributeBase& other) const;

  void SetBool(SHORT value);
  void SetInt(INT value);
  void SetDouble(double value);
  void SetString(LPCSTR text);
  void SetBytes(const BYTE* bytes, UINT length);
  void SetBytesFromHex(LPCSTR text);
  INT GetInt() const { return m_value.lVal; }
  // The byte array's length, and its bytes when `buffer` is given; 0 for any other value.
  void GetBytes(BYTE* buffer, UINT& length) const;
  int GetBytesLength() const;

 protected:
  CAttributeBase(CControlBase* owner, int type);
  // What Clone copies of every class; the class adds its own members.
  void CopyBaseTo(CAttributeBase& copy) const;
  // A plain value of `type` that is all zero bits (0, 0.0), as a class's value at creation.
  void SetZeroValue(VARTYPE type) { m_value.vt = type; }
  // Sets the value without the change protocol (record trailers that restate the value).
  void AssignValue(const VARIANT& value);
  // Sets a text value of `count` stored UTF-16LE units through the change protocol.
  void SetWideValue(const BYTE* units, std::size_t count);
  // Reads an i32 length and that many bytes as a terminated text.
  static bool ReadCountedText(COMMON_EX::CByteReader& reader, CString& out);
  // The same as one interned copy (InternedText.h): for texts that many attributes repeat.
  static bool ReadInternedText(COMMON_EX::CByteReader& reader, LPCSTR& out);
  static void WriteCountedText(COMMON_EX::CByteWriter& writer, const CString& text);
  static void WriteCountedText(COMMON_EX::CByteWriter& writer, LPCSTR text);
  // The same for an interned text kept as its number (InternedText.h).
  static bool ReadInternedNumber(COMMON_EX::CByteReader& reader, std::uint32_t& out);
  static void WriteInternedNumber(COMMON_EX::CByteWriter& writer, std::uint32_t number) {
    WriteCountedText(writer, COMMON_EX::InternedTextOf(number));
  }

  // Flags and codes that are 0 or 1 in any project yet are stored as 32 bits, and must come
  // back as stored whatever they hold: a byte each, and the rare value that does not fit in
  // a byte kept aside (kWide marks it).
  enum WideField : std::uint8_t { kWideReadOnly, kWideShown, kWideEvents, kWideOfClass };
  static constexpr std::int8_t kWide = INT8_MIN;
  int Small(std::int8_t stored, WideField field) const { return stored != kWide ? stored : WideValue(field); }
  void SetSmall(std::int8_t& stored, WideField field, int value) {
    if (value > INT8_MIN && value <= INT8_MAX && stored != kWide) stored = static_cast<std::int8_t>(value);
    else SetWideValue(stored, field, value);
  }

 private:
  int ReadValue(COMMON_EX::CByteReader& reader, VARTYPE type);
  void WriteValue(COMMON_EX::CByteWriter& writer) const;
  int WideValue(WideField field) const;
  void SetWideValue(std::int8_t& stored, WideField field, int value);
  // Only a screen's attributes have an owner screen, only the property grid's merged rows link
  // attributes, and hardly any flag needs more than a byte: all these are kept in a
  // process-wide table (AttributeBase.cpp), made when first needed.
  tagAttributeRare* FindRare() const;
  tagAttributeRare& Rare();

  // A project holds hundreds of thousands of attributes, so each keeps only what differs
  // between them, in 64 bytes with its interfaces: the name is the number of its one
  // interned copy (0 for none), and the handlers, creator and filler, which are process-wide
  // singletons bound alike on every control of a type, are one number in a process-wide
  // table of such sets. The members are ordered so that the last bytes are free for a
  // subclass's own byte (the Int's octal flag, the Enum's page-list flag).
  std::uint32_t m_nName = 0;
  VARIANT m_value;
  CControlBase* m_pOwnerControl = nullptr;
  std::int8_t m_nReadOnly = 0;
  std::int8_t m_nShown = 1;
  std::int8_t m_nEvents = 1;
  // The slot of its list's group the attribute is bound to, plus one; 0 when unbound. Kept
  // here rather than as a pointer table in each group, so that a binding follows the
  // attribute through inserts and moves and leaves with it (AttrList.h).
  std::uint8_t m_nBoundSlot = 0;
  std::uint16_t m_nBinding = 0;
  std::uint8_t m_nType : 3 = kTypeBase;
  std::uint8_t m_bMixed : 1 = 0;
  std::uint8_t m_bInArena : 1 = 0;
  std::uint8_t m_bRare : 1 = 0;

  friend class CAttrList;
  friend CAttributeBase* CreateAttribute(CControlBase* owner, int type, CAttributeArena& arena);
};

// A new attribute of the class of the type code (1..6), unnamed, with its values at creation;
// null for any other code.
CAttributeBase* CreateAttribute(CControlBase* owner, int type);
// The same, made in the arena: it lives until deleted or until the arena is released.
CAttributeBase* CreateAttribute(CControlBase* owner, int type, CAttributeArena& arena);
