/*
 * Checks JSON parsing, writing and access through counted handles. ParseExact turns a text into a
 * JsonValue and Written turns it back, so a case can be judged by its rewritten text. The parser
 * is lenient: broken or truncated input gives what was read so far, and a missing member or item
 * reads as a null value. Later tests cover ownership: a value lives until its last handle goes,
 * also when two threads copy and drop handles at once.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/common/JsonArray.h"
#include "foundation/common/JsonObject.h"
#include "foundation/common/JsonParser.h"
#include "foundation/common/JsonScalars.h"
#include "foundation/common/JsonValue.h"
#include "foundation/common/PList.h"

namespace {

// Replies arrive as byte buffers without a terminating zero; a buffer of exactly the reply's
// size lets AddressSanitizer catch any read past its end.
JsonValue ParseExact(std::string_view text) {
  std::unique_ptr<char[]> buffer(new char[text.size()]);
  std::memcpy(buffer.get(), text.data(), text.size());
  // The buffer is freed on return, so the parsed value must hold its own text and not point into
  // the reply.
  return ParseJson(buffer.get(), text.size());
}

std::string Written(const JsonValue& value) {
  JsonText text;
  value->Write(text);
  return std::string(text.View());
}

std::string Text(const JsonText& text) { return std::string(text.View()); }

// Counts its own destruction, to show exactly when the last handle lets a value go.
class CountedValue : public JsonNull {
 public:
  // The counter belongs to the test and must outlive the last handle, since the destructor writes
  // to it.
  explicit CountedValue(int& destroyed) : m_destroyed(destroyed) {}
  ~CountedValue() override { ++m_destroyed; }

 private:
  int& m_destroyed;
};

// asInt is the number of members or items, as AsInt gives for objects and arrays, and 0 for null.
struct ParseCase {
  const char* input;
  const char* written;
  const char* type;
  int asInt;
};

const ParseCase kParseCases[] = {
    {"  \n\t{\"code\": 200, \"msg\": \"ok\"}", "{\"code\": 200, \"msg\": \"ok\"}", "object", 2},
    {"{\"code\":200,\"msg\":\"ok\"}", "{\"code\": 200, \"msg\": \"ok\"}", "object", 2},
    {"42", "null", "null", 0},
    {"\"text\"", "null", "null", 0},
    {"", "null", "null", 0},
    {"   ", "null", "null", 0},
    {"[]", "[]", "array", 0},
    {"[    ]", "[]", "array", 0},
    {"[1,2]", "[1, 2]", "array", 2},
    {"[1 2]", "[1 2]", "array", 1},
    {"{}", "{}", "object", 0},
    {"{\"a\": 1, \"b\": 2, \"a\": 3}", "{\"a\": 3, \"b\": 2}", "object", 2},
    {"{\"a\": 1, \"b\": {\"c\": [1, 2", "{\"a\": 1, \"b\": {\"c\": [1, 2]}}", "object", 2},
    {"{\"a\": tr", "{\"a\": tr}", "object", 1},
    {"[true, false, null, , bare word ]", "[true, false, null, , bare word]", "array", 5},
    {"{\"a\": \"x\" \"b\": 2}", "{\"a\": \"x\", \"b\": 2}", "object", 2},
    {"{\"a\": 1 \"b\": 2}", "{\"a\": 1 \"b\": 2}", "object", 1},
    {"{\"a\" 1, \"b\": 2}", "{}", "object", 0},
    {"{\"a\": [1, {\"b\": []}], \"c\": {}}", "{\"a\": [1, {\"b\": []}], \"c\": {}}", "object", 2},
    {"[[1, 2}, 3]", "[[1, 2], 3]", "array", 2},
    {"[\"\\u00e9\\u4E2D\"]", "[\"\\\\u00e9\\\\u4E2D\"]", "array", 1},
    {"[\"a\\/b\"]", "[\"a/b\"]", "array", 1},
    {"[\"\\\"\\\\\\b\\f\\n\\r\\t\"]", "[\"\\\"\\\\\\b\\f\\n\\r\\t\"]", "array", 1},
    {"[\"dropped\\x\\q escapes\"]", "[\"dropped escapes\"]", "array", 1},
    {"{\"na\\\"me\": \"v\"}", "{\"na\\\"me\": \"v\"}", "object", 1},
    // Truncated anywhere, even inside an escape, the value read so far is kept.
    {"[\"ab\\", "[\"ab\"]", "array", 1},
    {"[\"\\u12", "[\"\\\\u12\"]", "array", 1},
    {"[\"\\u", "[\"\\\\u\"]", "array", 1},
    {"{\"a\": \"x", "{\"a\": \"x\"}", "object", 1},
    {"{\"a", "{}", "object", 0},
    {"{\"a\":", "{}", "object", 0},
    {"{\"a\": ", "{}", "object", 0},
    {"[", "[]", "array", 0},
    {"[1", "[1]", "array", 1},
};

}  // namespace

TEST(JsonParse, CasesFromRepliesWrittenBack) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.input);
    const JsonValue value = ParseExact(c.input);
    EXPECT_EQ(Written(value), c.written);
    EXPECT_STREQ(value->GetTypeName(), c.type);
    EXPECT_EQ(value->AsInt(), c.asInt);
    // The zero-terminated entry reads the same text the same way.
    EXPECT_EQ(Written(ParseJson(c.input)), c.written);
  }
}

TEST(JsonParse, ValuesKeepTheirKindAndText) {
  const JsonValue reply = ParseExact(" {\"code\": 200, \"msg\": \"ok\", \"rate\": 12.7, \"on\": true, \"x\": null}");
  EXPECT_STREQ(reply.GetMember("code")->GetTypeName(), "number");
  EXPECT_EQ(reply.GetMemberInt("code"), 200);
  EXPECT_STREQ(reply.GetMember("msg")->GetTypeName(), "string");
  EXPECT_EQ(Text(reply.GetMemberString("msg")), "ok");
  EXPECT_EQ(Text(reply.GetMemberString("rate")), "12.7");
  EXPECT_EQ(reply.GetMemberInt("rate"), 12);
  EXPECT_STREQ(reply.GetMember("on")->GetTypeName(), "boolean");
  EXPECT_TRUE(reply.GetMember("on")->AsBool());
  EXPECT_EQ(Text(reply.GetMemberString("on")), "true");
  EXPECT_STREQ(reply.GetMember("x")->GetTypeName(), "null");
  // GetMember gives a null value both for a null member and for a missing one; HasMember tells
  // them apart.
  EXPECT_TRUE(reply.GetObject()->HasMember("x"));
  EXPECT_FALSE(reply.GetObject()->HasMember("missing"));
}

TEST(JsonParse, ReadsIntegersTheWayTheCLibraryDoes) {
  const JsonValue items = ParseExact(
      "[\"0x10\", \"-7\", 12.7, 1e3, abc, \" 5\", \"\", 99999999999, -99999999999, \"3\"]");
  // Reading skips blanks, takes a sign and stops at the first other character: 0x10 stops at x and
  // gives 0, 1e3 gives 1. Values beyond int are held at its limits.
  const int expected[] = {0, -7, 12, 1, 0, 5, 0, INT_MAX, INT_MIN, 3};
  ASSERT_EQ(items->AsInt(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(items.GetItem(i)->AsInt(), expected[i]) << "item " << i;
    EXPECT_EQ(items.GetItem(i)->AsBool(), expected[i] != 0) << "item " << i;
  }
  EXPECT_FALSE(ParseExact("[]")->AsBool());
  EXPECT_TRUE(ParseExact("[0]")->AsBool());
  EXPECT_FALSE(ParseExact("{}")->AsBool());
}

TEST(JsonParse, TextEndsAtTheFirstZeroByte) {
  // The length 20 is given because the zero would otherwise end the view. Parsing stops at it as
  // if the reply were cut there, so b is lost.
  const std::string_view reply("{\"a\": \"x\0y\", \"b\": 1}", 20);
  EXPECT_EQ(Written(ParseExact(reply)), "{\"a\": \"x\"}");
}

TEST(JsonParse, NestingStopsAtTheDepthLimit) {
  const std::string allowed = std::string(kMaxJsonDepth, '[') + "1" + std::string(kMaxJsonDepth, ']');
  EXPECT_EQ(Written(ParseExact(allowed)), allowed);

  // One level deeper reads as null and ends the parse: what follows is not read.
  const std::string tooDeep = "{\"deep\": " + std::string(kMaxJsonDepth, '[') + "1" +
                              std::string(kMaxJsonDepth, ']') + ", \"after\": 1}";
  // The object takes one level itself, so the innermost of the kMaxJsonDepth arrays is one too
  // deep and becomes null, leaving one bracket pair fewer.
  const JsonValue cut = ParseExact(tooDeep);
  EXPECT_EQ(Written(cut), "{\"deep\": " + std::string(kMaxJsonDepth - 1, '[') + "null" +
                              std::string(kMaxJsonDepth - 1, ']') + "}");
  EXPECT_FALSE(cut.GetObject()->HasMember("after"));

  const std::string unclosed(100000, '[');
  EXPECT_EQ(Written(ParseExact(unclosed)),
            std::string(kMaxJsonDepth - 1, '[') + "[null]" + std::string(kMaxJsonDepth - 1, ']'));
}

TEST(JsonParse, EveryPrefixOfAReplyParsesWithoutReadingPastIt) {
  const std::string reply =
      "{\"code\": 0, \"msg\": \"a\\\"b\\\\c\\u00e9\\/\", \"data\": {\"list\": [1, -2.5e3, true, null, "
      "{\"k\": \"v\"}, []], \"name\": \"\\u4e2d\"}}";
  for (std::size_t length = 0; length <= reply.size(); ++length) {
    const JsonValue value = ParseExact(std::string_view(reply).substr(0, length));
    EXPECT_STREQ(value->GetTypeName(), length == 0 ? "null" : "object") << length;
    // Whatever a prefix gave, its written text reads back to the same text.
    const std::string written = Written(value);
    // Compared with the first writing, not with the reply, because writing may change the text: \/
    // comes back as a plain slash.
    EXPECT_EQ(Written(ParseExact(written)), written) << length;
  }
}

TEST(JsonWrite, ObjectsAndArraysOnOneLine) {
  auto* numbers = new JsonArray;
  numbers->Append(JsonValue(new JsonNumber("1")));
  numbers->Append(JsonValue(new JsonNumber("2")));
  auto* object = new JsonObject;
  object->SetMember("a", JsonValue(new JsonNumber("1")));
  object->SetMember("b", JsonValue(numbers));
  // Each handle takes over the object made with new; from here on root keeps the whole tree alive,
  // and the bare pointers need no delete.
  const JsonValue root(object);

  JsonText text;
  root->Write(text);
  EXPECT_EQ(Text(text), "{\"a\": 1, \"b\": [1, 2]}");
  EXPECT_EQ(text.GetCapacity(), IJsonValue::kWrittenCapacity);

  // The quote, the backslash and five control characters are escaped; the slash and byte 1 pass
  // unchanged.
  EXPECT_EQ(Written(JsonValue(new JsonString("q\"b\\s\b\f\n\r\t/\x01"))), "\"q\\\"b\\\\s\\b\\f\\n\\r\\t/\x01\"");
  EXPECT_EQ(Written(JsonValue(new JsonNumber(" 1.50 "))), " 1.50 ");
  EXPECT_EQ(Written(JsonValue(new JsonBoolean(false))), "false");
  EXPECT_EQ(Written(JsonValue()), "null");
}

TEST(JsonObject, ReplacingAMemberKeepsItsFirstPosition) {
  JsonObject object;
  object.SetMember("z", JsonValue(new JsonNumber("1")));
  object.SetMember("a", JsonValue(new JsonNumber("2")));
  object.SetMember("z", JsonValue(new JsonNumber("3")));
  EXPECT_EQ(object.GetCount(), 2);
  EXPECT_EQ(Text(object.GetNameAt(0)), "z");
  EXPECT_EQ(Text(object.GetMemberAt(0)->Get().AsString()), "3");
  EXPECT_EQ(Text(object.GetNameAt(1)), "a");
  // JsonObject itself answers a bad index with a null pointer or an empty name; the JsonValue
  // accessors give a null value instead.
  EXPECT_EQ(object.GetMemberAt(2), nullptr);
  EXPECT_TRUE(object.GetNameAt(-1).IsEmpty());
}

TEST(JsonValue, AccessorsNeverFail) {
  const JsonValue reply = ParseExact("{\"code\": 7, \"data\": [\"x\", 2], \"obj\": {\"k\": \"v\"}}");
  EXPECT_EQ(Text(reply.GetMemberString("missing")), "null");
  EXPECT_EQ(reply.GetMemberInt("missing"), 0);
  EXPECT_EQ(Text(reply.GetMemberString("code")), "7");
  EXPECT_EQ(Text(reply.GetMemberString("data")), "array");
  EXPECT_EQ(Text(reply.GetMemberString("obj")), "object");
  EXPECT_EQ(reply.GetMember(nullptr)->AsInt(), 0);

  const JsonValue data = reply.GetMember("data");
  EXPECT_EQ(Text(data.GetItemString(0)), "x");
  EXPECT_EQ(data.GetItem(1)->AsInt(), 2);
  EXPECT_STREQ(data.GetItem(2)->GetTypeName(), "null");
  EXPECT_STREQ(data.GetItem(-1)->GetTypeName(), "null");
  EXPECT_STREQ(data.GetMember("code")->GetTypeName(), "null");

  // An object's items are its members in insertion order.
  EXPECT_EQ(reply.GetItem(0)->AsInt(), 7);
  EXPECT_STREQ(reply.GetItem(2)->GetTypeName(), "object");
  EXPECT_STREQ(reply.GetItem(3)->GetTypeName(), "null");
  EXPECT_STREQ(reply.GetMember("code").GetItem(0)->GetTypeName(), "null");

  JsonValue empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(Text(empty.GetMemberString("a")), "null");
  EXPECT_STREQ(empty.GetItem(0)->GetTypeName(), "null");
  EXPECT_FALSE(empty.GetItem(0).IsEmpty());
  // Unlike GetMember and GetItem above, GetObject answers with a null pointer, so its result needs
  // a check unless the value is known to be an object.
  EXPECT_EQ(empty.GetObject(), nullptr);
}

TEST(JsonValue, LastHandleDeletesTheValue) {
  int destroyed = 0;
  JsonValue first(new CountedValue(destroyed));
  {
    JsonValue second = first;
    JsonValue third;
    third = second;
    // first, second and third share the value, so the count goes from 3 to 2 here and to 1 when
    // third is overwritten. The end of the block drops second and deletes the value.
    first.Release();
    EXPECT_TRUE(first.IsEmpty());
    third = JsonValue();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(JsonValue, MemberHandleOutlivesTheRoot) {
  JsonValue root = ParseExact("{\"data\": {\"list\": [\"kept\"]}}");
  const JsonValue data = root.GetMember("data");
  root.Release();
  EXPECT_EQ(Text(data.GetMember("list").GetItemString(0)), "kept");
  EXPECT_EQ(Written(data), "{\"list\": [\"kept\"]}");
}

TEST(JsonValue, OwnedListDeletesEveryHandle) {
  int destroyed = 0;
  CPList<JsonValue> list;
  const JsonValue root = ParseExact("[{\"a\": 1}, 2]");
  ASSERT_NE(list.AddTail(new JsonValue(root.GetItem(0))), nullptr);
  ASSERT_NE(list.AddTail(new JsonValue(new CountedValue(destroyed))), nullptr);
  ASSERT_NE(list.AddTail(new JsonValue(ParseExact("{\"b\": [3]}"))), nullptr);
  // Deletes the handles the list owns, and with each handle its share of the value: the counted
  // value goes at once, while the item taken from root lives on.
  list.DeleteAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(root.GetItem(0).GetMemberInt("a"), 1);
}

// A reply parsed on a worker is shared with the UI thread: both copy and drop handles to the
// same value at once, and the value goes exactly once, with the last handle.
TEST(JsonValue, HandlesSharedBetweenThreadsFreeTheValueOnce) {
  int destroyed = 0;
  {
    const JsonValue shared(new CountedValue(destroyed));
    auto churn = [&shared] {
      for (int i = 0; i < 20000; ++i) {
        JsonValue copy = shared;
        // The moved-from copy must give up its share, or its destructor would drop the count a
        // second time after moved.Release.
        JsonValue moved = std::move(copy);
        moved.Release();
      }
    };
    std::thread worker(churn);
    churn();
    worker.join();
    // shared still holds the value here; a lost count update in either thread could delete it too
    // early, or not at all after the block.
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

// Handles into one parsed reply, copied and dropped on two threads while the root's handle
// goes: the reply stays readable while any handle is left and is freed once, with the last.
TEST(JsonValue, ParsedReplyHandlesSharedBetweenThreadsFreeItOnce) {
  JsonValue root = ParseExact("{\"data\": {\"list\": [\"kept\", 2]}, \"code\": 7}");
  const JsonValue list = root.GetMember("data").GetMember("list");
  auto churn = [&list] {
    for (int i = 0; i < 20000; ++i) {
      JsonValue item = list.GetItem(i % 2);
      JsonValue moved = std::move(item);
      moved.Release();
    }
  };
  std::thread worker(churn);
  // The root goes while the worker may already be reading; list holds a handle of its own, so both
  // threads can go on.
  root.Release();
  churn();
  worker.join();
  EXPECT_EQ(Text(list.GetItemString(0)), "kept");
  EXPECT_EQ(list.GetItem(1)->AsInt(), 2);
}

// Objects above a handful of members are searched by name, not in order: parsed and built
// ones must still find every member, keep first positions and let the last setting win.
TEST(JsonObject, LargeObjectsFindEveryMemberAndKeepFirstPositions) {
  std::string reply = "{";
  std::string expected = "{";
  // Names run from k11 down to k0, so the order of insertion differs from the order of names.
  for (int i = 11; i >= 0; --i) {
    reply += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    expected += "\"k" + std::to_string(i) + "\": " + std::to_string(i == 3 ? 30 : i == 0 ? 100 : i) + (i ? ", " : "}");
  }
  reply += "\"k3\": 30, \"k0\": 100, \"\\u00e9\": 1}";
  // The loop closed the text after k0, but one more member follows, so its brace becomes a comma.
  expected.back() = ',';
  expected += " \"\\\\u00e9\": 1}";

  const JsonValue parsed = ParseExact(reply);
  auto built = std::make_unique<JsonObject>();
  for (int i = 0; i < parsed->AsInt(); ++i) built->SetMember(parsed.GetObject()->GetNameAt(i), parsed.GetItem(i));
  // built already has 30 for k3; setting it again must replace the value in place and not add a
  // fourteenth member.
  built->SetMember("k3", JsonValue(new JsonNumber("30")));
  const JsonValue made(built.release());

  for (const JsonValue& object : {parsed, made}) {
    EXPECT_EQ(Written(object), expected);
    EXPECT_EQ(object->AsInt(), 13);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(object.GetMemberInt(("k" + std::to_string(i)).c_str()), i == 3 ? 30 : i == 0 ? 100 : i);
    EXPECT_EQ(object.GetMemberInt("\\u00e9"), 1);
    // Near misses for a search by name: the start of a name, one past the last number, an empty
    // name, a doubled zero and one that sorts behind all others.
    for (const char* missing : {"k", "k12", "", "k00", "l"}) EXPECT_FALSE(object.GetObject()->HasMember(missing)) << missing;
  }
}
