/*
 * Checks the attribute classes from outside: the bytes they save and load, the steps of a value
 * change, conversion to and from text, cloning, naming and locking. Most tests build an attribute
 * through Make or Sample, act on it, then compare its saved record, its text or its integer with
 * fixed expectations. Offsets into damaged records are computed from the name "Sample", so that
 * name and the values Sample sets are part of those tests. The chosen language and the global
 * handler switch are shared by the whole process, so a test that changes one puts it back before
 * it ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win/CodePage.h"
#include "project/AttributeBool.h"
#include "project/AttributeBytesArray.h"
#include "project/AttributeDouble.h"
#include "project/AttributeEnum.h"
#include "project/AttributeInt.h"
#include "project/AttributeString.h"
#include "project/ProjectTestSupport.h"
#include "project/ScreenBase.h"

using namespace project_test;

namespace {

// The attribute gets no owner, so setting values on it marks no control. A type the factory
// refuses gives an empty pointer, which callers must not dereference; a null name stands for an
// attribute as created.
std::unique_ptr<CAttributeBase> Make(int type, LPCSTR name) {
  std::unique_ptr<CAttributeBase> attribute(CreateAttribute(nullptr, type));
  if (attribute) attribute->SetName(name);
  return attribute;
}

// One attribute of every class with a value and class members set.
std::unique_ptr<CAttributeBase> Sample(int type) {
  auto attribute = Make(type, "Sample");
  switch (type) {
    case CAttributeBase::kTypeBool:
      attribute->SetBool(1);
      // One text set and one null covers both forms of a state text in a single record.
      static_cast<CAttributeBool&>(*attribute).SetTexts("Off", nullptr);
      break;
    case CAttributeBase::kTypeInt:
      attribute->SetInt(-123456);
      attribute->SetReadOnly(1);
      break;
    case CAttributeBase::kTypeDouble:
      attribute->SetDouble(3.25);
      attribute->SetShown(0);
      break;
    case CAttributeBase::kTypeString:
      attribute->SetString(platform::Utf8ToAnsi("温度 T1").c_str());
      break;
    case CAttributeBase::kTypeEnum: {
      // The empty middle item puts a zero-length entry between two filled ones in the record, and
      // HostileFieldsAreRefused counts back over exactly these three texts.
      const LPCSTR items[] = {"Left", "", "Right"};
      auto& choice = static_cast<CAttributeEnum&>(*attribute);
      choice.SetItemsFromList(items, 3);
      choice.SetPageList(1);
      choice.SetInt(2);
      break;
    }
    case CAttributeBase::kTypeBytesArray: {
      // The zero in second place shows that the length passed in counts, not a terminator.
      const BYTE bytes[] = {1, 0, 0xFF, 7};
      attribute->SetBytes(bytes, sizeof bytes);
      break;
    }
  }
  return attribute;
}

std::string TextOf(CAttributeBase& attribute, LPCSTR format = nullptr) {
  // The preset text makes a ToText that writes nothing visible: the result is then "unchanged" and
  // not an empty string.
  CString text("unchanged");
  attribute.ToText(text, format);
  return text.GetString();
}

}  // namespace

TEST(AttributeRecord, IntAndStringRecordsByteForByte) {
  auto x = Make(CAttributeBase::kTypeInt, "X");
  x->SetInt(10);
  // Laid out as type 2, name length 1, the name, then a 16-byte value (VT_I4 in two bytes, six
  // reserved bytes, 10 in an eight-byte field) and two 32-bit flags, 0 and 1. That makes 4 + 4 + 1
  // + 16 + 8 = 33 bytes, low byte first.
  const Bytes intRecord = {2, 0, 0, 0, 1, 0, 0, 0, 'X', 3, 0, 0, 0, 0, 0, 0, 0, 10, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(SaveOf(*x), intRecord);

  auto name = Make(CAttributeBase::kTypeString, "Name");
  name->SetString("AB");
  // A string's value is stored as VT_BSTR (8), a length in bytes, not characters (4 for two UTF-16
  // units), and the units without a terminator. After the flags comes a trailer with the same text
  // in ANSI: length 2, then 'A', 'B'.
  const Bytes stringRecord = {4, 0, 0, 0, 4, 0, 0, 0, 'N', 'a', 'm', 'e', 8, 0, 4, 0, 0, 0, 'A', 0, 'B', 0,
                              0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B'};
  EXPECT_EQ(SaveOf(*name), stringRecord);

  // A buffer one byte short gets nothing.
  Bytes small(intRecord.size() - 1, 0xEE);
  EXPECT_EQ(x->Save(small.data(), static_cast<UINT>(small.size())), 0);
  EXPECT_EQ(small, Bytes(intRecord.size() - 1, 0xEE));
}

TEST(AttributeRecord, EveryClassRoundTrips) {
  for (int type = CAttributeBase::kTypeBool; type <= CAttributeBase::kTypeBytesArray; ++type) {
    // An attribute as created has no name and no values set, so it covers the empty forms of the
    // fields that Sample fills.
    for (bool fresh : {true, false}) {
      auto original = fresh ? Make(type, nullptr) : Sample(type);
      const Bytes first = SaveOf(*original);
      std::unique_ptr<CAttributeBase> loaded(CreateAttribute(nullptr, type));
      ASSERT_EQ(LoadOf(*loaded, first), static_cast<int>(first.size())) << "type " << type;
      EXPECT_EQ(SaveOf(*loaded), first) << "type " << type << (fresh ? " as created" : " with values");
      EXPECT_FALSE(loaded->Differs(*original)) << "type " << type;
      EXPECT_EQ(TextOf(*loaded), TextOf(*original)) << "type " << type;
    }
  }
}

// The flags and the Enum's page-list flag are 0 or 1 in practice but stored as 32 bits: any
// value comes back as stored, through a record and a clone, and a small one after a large.
TEST(AttributeRecord, FlagsKeepAnyStoredValue) {
  // The values sit on both sides of the signed 8-bit limits and at the ends of 32 bits, where a
  // narrower store would lose something: 128 kept in a signed byte would come back as -128.
  for (int value : {0, 1, -1, 127, -127, 128, -128, 1000, INT_MIN, INT_MAX}) {
    auto original = Sample(CAttributeBase::kTypeEnum);
    auto& choice = static_cast<CAttributeEnum&>(*original);
    original->SetReadOnly(value);
    // The complement gives the second flag a different value each time, for example -129 for 128,
    // so two flags swapped in the record would show.
    original->SetShown(~value);
    original->SetEventsEnabled(value);
    choice.SetPageList(value / 2);
    EXPECT_EQ(original->IsReadOnly(), value);
    EXPECT_EQ(original->IsShown(), ~value);
    EXPECT_EQ(original->AreEventsEnabled(), value);
    EXPECT_EQ(choice.IsPageList(), value / 2);

    const Bytes record = SaveOf(*original);
    std::unique_ptr<CAttributeBase> loaded(CreateAttribute(nullptr, CAttributeBase::kTypeEnum));
    ASSERT_EQ(LoadOf(*loaded, record), static_cast<int>(record.size())) << value;
    EXPECT_EQ(SaveOf(*loaded), record) << value;
    EXPECT_EQ(loaded->IsReadOnly(), value);
    EXPECT_EQ(loaded->IsShown(), ~value);
    EXPECT_EQ(static_cast<CAttributeEnum&>(*loaded).IsPageList(), value / 2);
    std::unique_ptr<CAttributeBase> copy(original->Clone(nullptr));
    EXPECT_EQ(copy->IsReadOnly(), value);
    EXPECT_EQ(copy->IsShown(), ~value);

    // The same object now goes from a possibly large value back to 1 and 0, so nothing of the
    // former value may linger.
    loaded->SetReadOnly(1);
    loaded->SetShown(0);
    EXPECT_EQ(loaded->IsReadOnly(), 1);
    EXPECT_EQ(loaded->IsShown(), 0);
  }
}

TEST(AttributeRecord, LoadedStringTakesTheTrailersText) {
  auto text = Sample(CAttributeBase::kTypeString);
  const Bytes record = SaveOf(*text);
  CAttributeString loaded;
  ASSERT_GT(LoadOf(loaded, record), 0);
  EXPECT_STREQ(loaded.GetText(), platform::Utf8ToAnsi("温度 T1").c_str());

  // Without a trailer text the stored UTF-16 is read as ANSI up to its first zero byte.
  Bytes noTrailer = SaveOf(*Make(CAttributeBase::kTypeString, "N"));
  CAttributeString probe;
  probe.SetString("AB");
  noTrailer = SaveOf(probe);
  // The last six bytes are the trailer's length (4) and "AB" (2). Putting a zero length in their
  // place leaves the value as 'A', 0, 'B', 0, which reads as "A" because the second byte ends the
  // text.
  noTrailer.resize(noTrailer.size() - 6);
  noTrailer.insert(noTrailer.end(), {0, 0, 0, 0});
  CAttributeString quirk;
  ASSERT_GT(LoadOf(quirk, noTrailer), 0);
  EXPECT_STREQ(quirk.GetText(), "A");
}

TEST(AttributeRecord, NumbersHoldingTextKeepTheirTextThroughASave) {
  // Texts as another editor command may leave them in a number's value: two characters, a
  // character beyond ASCII, and an empty text.
  const std::u16string texts[] = {u"ab", u"x\u4e2dy", u""};
  for (int type : {CAttributeBase::kTypeBool, CAttributeBase::kTypeInt, CAttributeBase::kTypeDouble}) {
    for (const std::u16string& text : texts) {
      auto original = Make(type, "N");
      VARIANT value;
      VariantInit(&value);
      value.vt = VT_BSTR;
      value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      original->SetValue(value);
      // The test's own string is freed before the save, so the record below has to come from text
      // the attribute still holds.
      VariantClear(&value);

      const Bytes record = SaveOf(*original);
      std::unique_ptr<CAttributeBase> loaded(CreateAttribute(nullptr, type));
      ASSERT_EQ(LoadOf(*loaded, record), static_cast<int>(record.size()));
      EXPECT_FALSE(loaded->Differs(*original)) << "type " << type << " text of " << text.size();
      EXPECT_EQ(SaveOf(*loaded), record) << "type " << type << " text of " << text.size();
    }
  }
}

TEST(AttributeText, EveryIntegerSetterReadsBack) {
  for (int type : {CAttributeBase::kTypeBool, CAttributeBase::kTypeInt, CAttributeBase::kTypeEnum}) {
    auto attribute = Make(type, "V");
    // 70000 does not fit in 16 bits and would come back as 4464 if cut to a SHORT, so this also
    // shows that a Bool keeps a full integer given through SetInt.
    attribute->SetInt(70000);
    EXPECT_EQ(attribute->ToInt(), 70000) << "type " << type;
    if (type == CAttributeBase::kTypeEnum) continue;  // an Enum takes only an index or an item text
    attribute->SetBool(-3);
    EXPECT_EQ(attribute->ToInt(), -3) << "type " << type;
  }
}

TEST(AttributeRecord, StoredReservedWordsSurviveARoundTrip) {
  Bytes record = SaveOf(*Sample(CAttributeBase::kTypeInt));
  // Type, name length, the six letters of the name and the two-byte value type come to 16. The
  // reserved bytes are 16 to 21, and the two writes below change the first and the last of them.
  const std::size_t reserved = 4 + 4 + std::strlen("Sample") + 2;
  record[reserved] = 0x34;
  record[reserved + 5] = 0x12;
  CAttributeInt loaded;
  ASSERT_EQ(LoadOf(loaded, record), static_cast<int>(record.size()));
  EXPECT_EQ(SaveOf(loaded), record);
  EXPECT_EQ(loaded.GetInt(), -123456);
}

TEST(AttributeRecord, BoolWithoutTextsShowsNone) {
  CAttributeBool flag;
  flag.SetName("Flag");
  const Bytes record = SaveOf(flag);
  CAttributeBool loaded;
  // The texts set beforehand must be gone after the load: a record without texts clears them and
  // does not leave the old ones standing.
  loaded.SetTexts("stale", "stale");
  ASSERT_GT(LoadOf(loaded, record), 0);
  EXPECT_EQ(loaded.GetStateText(0), nullptr);
  EXPECT_EQ(loaded.GetStateText(1), nullptr);
}

// Every prefix of a valid record is refused, whatever the class; nothing reads past it.
TEST(AttributeRecord, TruncatedRecordsAreRefused) {
  for (int type = CAttributeBase::kTypeBool; type <= CAttributeBase::kTypeBytesArray; ++type) {
    const Bytes record = SaveOf(*Sample(type));
    for (std::size_t length = 0; length < record.size(); ++length) {
      std::unique_ptr<CAttributeBase> loaded(CreateAttribute(nullptr, type));
      const Bytes prefix(record.begin(), record.begin() + static_cast<long>(length));
      // An empty vector's data pointer may or may not be null, so length 0 is passed with an
      // explicit null.
      EXPECT_EQ(loaded->Load(prefix.empty() ? nullptr : prefix.data(), static_cast<UINT>(length)), -1)
          << "type " << type << " length " << length;
    }
  }
}

TEST(AttributeRecord, HostileFieldsAreRefused) {
  struct Case {
    const char* what;
    int type;
    std::size_t offset;  // where the four bytes below go
    DWORD value;
    int expected;
  };
  const std::size_t valueType = 4 + 4 + std::strlen("Sample");
  // The value type begins at 14, so this is 14 + 2 for the type, 4 for the array length and 4 for
  // the bytes: 24.
  const std::size_t afterValue = valueType + 2 + 4 + 4;  // a 4-byte array
  // The two refusals differ: a length that is negative or runs past the record gives -1, while a
  // class or value type that is not accepted gives 0. A value type takes two bytes but four are
  // written, so the upper half lands on what follows; for the array, 0x0004 there keeps the stored
  // length at 4 and leaves the element type as the sole change.
  const Case cases[] = {
      {"negative name length", CAttributeBase::kTypeInt, 4, 0xFFFFFFFF, -1},
      {"name longer than the record", CAttributeBase::kTypeInt, 4, 0x7FFFFFFF, -1},
      {"record of another class", CAttributeBase::kTypeInt, 0, 3, 0},
      {"unknown type code", CAttributeBase::kTypeInt, 0, 9, 0},
      {"value type VT_BOOL", CAttributeBase::kTypeInt, valueType, 0x000B0000 | VT_BOOL, 0},
      {"value type VT_UI4", CAttributeBase::kTypeInt, valueType, 0x00030000 | VT_UI4, 0},
      {"array of 32-bit integers", CAttributeBase::kTypeBytesArray, valueType, 0x00040000 | VT_ARRAY | VT_I4, 0},
      {"negative array length", CAttributeBase::kTypeBytesArray, valueType + 2, 0x80000000, -1},
      {"negative trailer length", CAttributeBase::kTypeBool, afterValue - 4 + 16 - 2 + 8, 0xFFFFFFFE, -1},
  };
  for (const Case& c : cases) {
    Bytes record = SaveOf(*Sample(c.type));
    ASSERT_LE(c.offset + 4, record.size()) << c.what;
    // Low byte first, as the record stores its numbers: 0x7FFFFFFF is written as FF FF FF 7F.
    for (int i = 0; i < 4; ++i) record[c.offset + static_cast<std::size_t>(i)] = static_cast<BYTE>(c.value >> (8 * i));
    std::unique_ptr<CAttributeBase> loaded(CreateAttribute(nullptr, c.type));
    EXPECT_EQ(LoadOf(*loaded, record), c.expected) << c.what;
  }

  // An Enum whose item count cannot fit in what remains.
  Bytes record = SaveOf(*Sample(CAttributeBase::kTypeEnum));
  // Counted from the end: "Right" takes 4 + 5 bytes, the empty item 4 + 0, "Left" 4 + 4, and the
  // count itself 4. The assertion below confirms the place before it is damaged.
  const std::size_t count = record.size() - (4 + 4) - (4 + 0) - (4 + 5) - 4;
  ASSERT_EQ(record[count], 3);
  // Setting the highest byte turns the count 3 into 0x10000003, far more items than the remaining
  // bytes could hold.
  record[count + 3] = 0x10;
  CAttributeEnum hostile;
  EXPECT_EQ(LoadOf(hostile, record), -1);
}

TEST(AttributeChange, ProtocolOfHandlersAndMarks) {
  struct Case {
    const char* what;
    int preAnswer;  // -1: no pre-change handler
    int eventsOn;
    int globalOn;
    int newValue;
    int expectedResult;
    int expectedValue;
    int expectedPreCalls;
    int expectedPostCalls;
  };
  // An unchanged value ends the change before any handler runs. Otherwise the pre-change handler
  // may veto with 0, and the post-change handler runs after an accepted change. Switching off the
  // attribute's own events skips both handlers and lets the value through, even past a handler
  // that would veto; switching off all handlers globally makes an existing pre-change handler
  // count as a refusal.
  const Case cases[] = {
      {"same value", 1, 1, 1, 5, 0, 5, 0, 0},
      {"accepted", 1, 1, 1, 6, 1, 6, 1, 1},
      {"vetoed", 0, 1, 1, 6, 0, 5, 1, 0},
      {"no pre-change handler", -1, 1, 1, 6, 1, 6, 0, 1},
      {"attribute's events off", 0, 0, 1, 6, 1, 6, 0, 0},
      {"all handlers off: the guard refuses", 1, 1, 0, 6, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    // Without attributes of its own: a new control's editor defaults already mark it.
    CFixtureControl control(nullptr, 0);
    CScreenBase screen;
    CRecordingHandler pre(c.preAnswer);
    CRecordingHandler post(0);  // a post-change answer changes nothing
    CAttributeInt seed;
    seed.SetInt(5);
    if (c.preAnswer >= 0) seed.SetPreChangeHandler(&pre);
    seed.SetPostChangeHandler(&post);
    // A clone takes the value without the change protocol: the control starts unmarked.
    std::unique_ptr<CAttributeBase> value(seed.Clone(&control));
    value->SetOwnerScreen(&screen);
    // Must follow the clone, since a clone starts with its events on whatever the original had.
    value->SetEventsEnabled(c.eventsOn);
    ASSERT_EQ(control.IsRedrawPending(), 0);
    CEventBase::SetGlobalEnabled(c.globalOn);
    VARIANT next;
    VariantInit(&next);
    next.vt = VT_I4;
    next.lVal = c.newValue;
    EXPECT_EQ(value->SetValue(next), c.expectedResult) << c.what;
    // Restored before the checks, so the switch is on again for the next case and for later tests.
    CEventBase::SetGlobalEnabled(1);

    EXPECT_EQ(value->GetInt(), c.expectedValue) << c.what;
    EXPECT_EQ(pre.m_nCalls, c.expectedPreCalls) << c.what;
    EXPECT_EQ(post.m_nCalls, c.expectedPostCalls) << c.what;
    // Without a call the recorder has no attribute or value to compare.
    if (c.expectedPostCalls) {
      EXPECT_EQ(post.m_pLastAttribute, value.get());
      EXPECT_EQ(post.m_lLastValue, c.newValue);
    }
    // The change result serves as the expected mark too: an accepted change (1) marks the
    // control's redraw and overlay and the screen's refresh, a refused one (0) marks none of them.
    EXPECT_EQ(control.IsRedrawPending(), c.expectedResult) << c.what;
    EXPECT_EQ(control.IsOverlayRefreshPending(), c.expectedResult) << c.what;
    EXPECT_EQ(screen.IsRefreshPending(), c.expectedResult) << c.what;
  }
}

TEST(EventBase, SwitchesOfAHandler) {
  CEventBase base;
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(base.Execute(nullptr, value), 0);
  // A handler is enabled when both switches are on; either one turns it off.
  const int cases[][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};  // global, own, enabled
  for (const auto& c : cases) {
    CEventBase::SetGlobalEnabled(c[0]);
    base.SetEnabled(c[1]);
    EXPECT_EQ(base.IsEnabled(), c[2]) << c[0] << c[1];
  }
  CEventBase::SetGlobalEnabled(1);
}

TEST(AttributeText, PrintingAndIntegers) {
  struct Case {
    int type;
    double value;  // integers for Bool and Int
    const char* format;
    const char* text;
    int integer;
  };
  // Doubles become integers by rounding with halves going up: 2.5 gives 3, -2.5 gives -2, and
  // 0.125 gives 0. A value too large, such as 1e300, stops at the largest 32-bit integer; its
  // printed text is left unchecked.
  const Case cases[] = {
      {CAttributeBase::kTypeDouble, 2.5, nullptr, "2.5", 3},
      {CAttributeBase::kTypeDouble, 0.125, nullptr, "0.125", 0},
      {CAttributeBase::kTypeDouble, 7.0, nullptr, "7", 7},
      {CAttributeBase::kTypeDouble, 2.5, "%.3f", "2.500", 3},
      {CAttributeBase::kTypeDouble, -2.5, nullptr, "-2.5", -2},
      {CAttributeBase::kTypeDouble, 1e300, nullptr, nullptr, 2147483647},
      {CAttributeBase::kTypeInt, -42, nullptr, "-42", -42},
      {CAttributeBase::kTypeInt, 255, "%04X", "00FF", 255},
      {CAttributeBase::kTypeBool, -1, nullptr, "-1", -1},
  };
  for (const Case& c : cases) {
    auto attribute = Make(c.type, "V");
    if (c.type == CAttributeBase::kTypeDouble) {
      attribute->SetDouble(c.value);
    } else if (c.type == CAttributeBase::kTypeInt) {
      attribute->SetInt(static_cast<INT>(c.value));
    } else {
      attribute->SetBool(static_cast<SHORT>(c.value));
    }
    if (c.text) {
      EXPECT_EQ(TextOf(*attribute, c.format), c.text) << c.value;
    }
    EXPECT_EQ(attribute->ToInt(), c.integer) << c.value;
  }

  auto text = Make(CAttributeBase::kTypeString, "S");
  text->SetString("42abc");
  EXPECT_EQ(TextOf(*text, "[%s]"), "[42abc]");
  EXPECT_EQ(text->ToInt(), 42);
  text->SetString("abc");
  EXPECT_EQ(text->ToInt(), 0);

  auto bytes = Make(CAttributeBase::kTypeBytesArray, "B");
  EXPECT_EQ(TextOf(*bytes), "");
  // The text ends at the zero byte, so 'C' is stored but not printed.
  const BYTE stored[] = {'A', 'B', 0, 'C'};
  bytes->SetBytes(stored, sizeof stored);
  EXPECT_EQ(TextOf(*bytes), "AB");
  EXPECT_EQ(bytes->ToInt(), 0);

  CAttributeBase base;
  EXPECT_EQ(TextOf(base), "(Error)");
}

TEST(AttributeText, EnumByIndexAndByText) {
  CAttributeEnum choice;
  const LPCSTR items[] = {"A", "B", "C"};
  choice.SetItemsFromList(items, 3);
  EXPECT_STREQ(choice.GetText(), "A");
  EXPECT_EQ(choice.SetFromText("B"), 1);
  EXPECT_EQ(choice.ToInt(), 1);
  EXPECT_STREQ(choice.GetText(), "B");
  // A text that matches no item is refused and the index stays 1, yet GetText then returns the
  // refused text. The index, not the text, tells what is chosen.
  EXPECT_EQ(choice.SetFromText("D"), 0);
  EXPECT_EQ(choice.ToInt(), 1);
  EXPECT_STREQ(choice.GetText(), "D");  // until the next change
  choice.SetInt(7);
  EXPECT_STREQ(choice.GetText(), "");
  EXPECT_EQ(TextOf(choice), "unchanged");  // an index outside the items prints nothing
  choice.SetInt(2);
  // The format is not applied to an Enum: the item's text comes out where "%d" would ask for a
  // number.
  EXPECT_EQ(TextOf(choice, "%d"), "C");

  VARIANT other;
  VariantInit(&other);
  other.vt = VT_R8;
  // The number 1 would be a valid index and differs from the current 2, so the 0 comes from the
  // value's type and not from an unchanged value.
  other.dblVal = 1.0;
  EXPECT_EQ(choice.SetValue(other), 0);

  // Fewer items later: the rest stay in the list but are not counted.
  const LPCSTR fewer[] = {"X"};
  choice.SetItemsFromList(fewer, 1);
  EXPECT_EQ(choice.GetItemCount(), 1);
  EXPECT_STREQ(choice.GetItem(2), "C");
}

TEST(AttributeText, SettingFromText) {
  auto flag = Make(CAttributeBase::kTypeBool, "F");
  EXPECT_EQ(flag->SetFromText("1"), 1);
  EXPECT_EQ(flag->Value().vt, VT_I2);
  // The same text again gives the value already held, which counts as no change.
  EXPECT_EQ(flag->SetFromText("1"), 0);
  auto number = Make(CAttributeBase::kTypeDouble, "D");
  EXPECT_EQ(number->SetFromWideText(u"1.75"), 1);
  EXPECT_EQ(static_cast<CAttributeDouble&>(*number).GetDouble(), 1.75);
  auto text = Make(CAttributeBase::kTypeString, "S");
  // A String answers 1 to wide text but its text stays empty, unlike the Double above and the byte
  // array below, which take theirs.
  EXPECT_EQ(text->SetFromWideText(u"ignored"), 1);
  EXPECT_STREQ(static_cast<CAttributeString&>(*text).GetText(), "");

  auto bytes = Make(CAttributeBase::kTypeBytesArray, "B");
  EXPECT_EQ(bytes->SetFromText("hi"), 1);
  EXPECT_EQ(bytes->GetBytesLength(), 3);  // with the terminator
  EXPECT_EQ(bytes->SetFromWideText(u"abcd"), 1);
  EXPECT_EQ(bytes->GetBytesLength(), 5);

  struct HexCase {
    const char* text;
    Bytes bytes;
  };
  // Digits are read in pairs, and a last odd digit stands alone as a low value, so "3" gives 0x03.
  // A pair that is not hexadecimal repeats the byte before it, or 0 at the start: "12xx" gives 12
  // 12, "zz41" gives 00 41.
  const HexCase hex[] = {
      {"0aFF3", {0x0A, 0xFF, 0x03}}, {"zz41", {0x00, 0x41}}, {"12xx", {0x12, 0x12}}, {"", {}}, {nullptr, {}},
  };
  for (const HexCase& c : hex) {
    bytes->SetBytesFromHex(c.text);
    UINT length = 0;
    // The first call, with no buffer, obtains the length; the second fills a buffer of that size.
    bytes->GetBytes(nullptr, length);
    Bytes got(length);
    bytes->GetBytes(got.data(), length);
    EXPECT_EQ(got, c.bytes) << (c.text ? c.text : "null");
    // Holds for the empty and null texts too: the value becomes an empty byte array, not an empty
    // variant.
    EXPECT_EQ(bytes->Value().vt, VT_ARRAY | VT_UI1);
  }
}

TEST(AttributeClone, CopiesValueNameFlagsHandlersOnly) {
  CRecordingHandler pre;
  CRecordingHandler post;
  for (int type = CAttributeBase::kTypeBool; type <= CAttributeBase::kTypeBytesArray; ++type) {
    auto original = Sample(type);
    original->SetPreChangeHandler(&pre);
    original->SetPostChangeHandler(&post);
    original->SetEventsEnabled(0);
    // The mixed mark and the switched-off events are set so that the checks below can show the
    // clone starts without them.
    original->SetMixed();
    std::unique_ptr<CAttributeBase> copy(original->Clone(nullptr));
    if (type == CAttributeBase::kTypeEnum) {
      auto& choice = static_cast<CAttributeEnum&>(*copy);
      EXPECT_EQ(choice.IsPageList(), 0);  // takes its value at creation
      // The page-list flag is part of the record, so it must be set to the 1 that Sample gave the
      // original before the two records can match.
      choice.SetPageList(1);
    }
    EXPECT_EQ(copy->GetType(), type);
    EXPECT_FALSE(copy->Differs(*original));
    EXPECT_EQ(SaveOf(*copy), SaveOf(*original)) << "type " << type;
    EXPECT_EQ(copy->GetPreChangeHandler(), &pre);
    EXPECT_EQ(copy->GetPostChangeHandler(), &post);
    EXPECT_EQ(copy->AreEventsEnabled(), 1);
    EXPECT_EQ(copy->IsMixed(), 0);
  }
  CAttributeInt octal;
  octal.SetOctal(1);
  std::unique_ptr<CAttributeBase> copy(octal.Clone(nullptr));
  EXPECT_EQ(static_cast<CAttributeInt&>(*copy).IsOctal(), 0);
}

TEST(AttributeName, RenamedToTheChosenLanguage) {
  SelectLanguage(0);
  const CString chinese = ChineseText(7113);
  // An empty text here would make the naming checks below meaningless, so the test stops.
  ASSERT_FALSE(chinese.IsEmpty());
  CAttributeInt width;
  EXPECT_EQ(width.IsNamed(7113), 0);  // no name
  width.SetName(chinese.GetString());
  EXPECT_EQ(width.IsNamed(7114), 0);
  EXPECT_STREQ(width.GetName(), chinese.GetString());
  // IsNamed does more than answer: on a match it renames the attribute to the text of the chosen
  // language, here from Chinese to "Width". A mismatch, as with 7114 above, leaves the name alone.
  EXPECT_EQ(width.IsNamed(7113), 1);
  EXPECT_STREQ(width.GetName(), "Width");

  // The name is now the English one, which matches as well; either language is accepted.
  EXPECT_EQ(width.IsNamedAs("宽", "Width"), 1);
  width.SetName("宽");
  EXPECT_EQ(width.IsNamedAs("宽", "Width"), 1);
  EXPECT_STREQ(width.GetName(), "Width");
  EXPECT_EQ(width.IsNamedAs("高", "Height"), 0);

  CAttributeInt unnamed;
  unnamed.SetNameById(7111);
  EXPECT_STREQ(unnamed.GetName(), "X");
  unnamed.SetNameById(9);  // no such text: the name stays
  EXPECT_STREQ(unnamed.GetName(), "X");

  SelectLanguage(1);
  // The match works in the other direction too: "Width" is recognised and becomes the Chinese
  // text, since the chosen language has changed.
  EXPECT_EQ(width.IsNamed(7113), 1);
  EXPECT_STREQ(width.GetName(), chinese.GetString());
  SelectLanguage(0);
}

TEST(AttributeLock, FollowsTheOwnerOrTheLinkedAttributes) {
  CFixtureType fixture(12);
  // The controls are declared before the attributes they own, so they are destroyed after them and
  // no attribute outlives its owner.
  std::unique_ptr<CFixtureControl> locked(fixture.Make());
  std::unique_ptr<CFixtureControl> open(fixture.Make());
  locked->SetLock(1);
  CAttributeInt owned(locked.get());
  EXPECT_EQ(owned.IsLocked(), 1);

  // With no owner, the lock comes from the linked attributes: none linked means unlocked, and a
  // single locked one among them is enough to lock it.
  CAttributeInt merged;
  EXPECT_EQ(merged.IsLocked(), 0);
  CAttributeInt first(open.get());
  auto* linked = new COMMON_EX::CMNEXList<CAttributeBase>;
  linked->AddTail(&first);
  merged.SetLinkedAttributes(linked);
  EXPECT_EQ(merged.IsLocked(), 0);
  linked->AddTail(&owned);
  EXPECT_EQ(merged.IsLocked(), 1);
  // The linked attributes are local variables, so letting go of the list must not delete them; the
  // next line reads one to show it still exists.
  merged.SetLinkedAttributes(nullptr);  // the items stay alive
  EXPECT_EQ(owned.GetInt(), 0);
}
