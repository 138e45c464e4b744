// What the cloud link reads from outside: identify replies and broadcasts from the relay, and
// the cloud service's replies.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzEntry.h"
#include "cloud/CloudAccessManage.h"
#include "cloud/MQTTDataTransLink.h"
#include "cloud/MQTTTopicCollection.h"

extern const FuzzToken kRelayIdentifyTokens[] = {"\xF8\x64"sv, "\x00\x00"sv, "\xFF"sv, {}};
extern const FuzzToken kCloudReplyTokens[] = {"\"code\""sv, ":200"sv, "\"data\""sv, "\"msg\""sv, "\"fullName\""sv,
                                              "\"token\""sv, "\"records\""sv, "\"typeName\""sv, "\"imgTypeId\""sv, "\"originalName\""sv, "["sv, "{"sv, "}"sv, "\\u"sv, {}};

// The first two bytes are the transaction id the reply is checked against.
void FuzzRelayIdentifyReply(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const WORD id = static_cast<WORD>((data[0] << 8) | data[1]);
  const BYTE* payload = data + 2;
  const int length = static_cast<int>(size - 2);
  if (CMQTTDataTransLink::IsIdentifyReply(payload, length, id) && (length <= 8 || length < payload[8] + 9)) {
    std::fprintf(stderr, "relay: a reply of %d bytes accepted past its length\n", length);
    std::abort();
  }
}

// A broadcast as the topic keeps it and the link stores its text.
void FuzzRelayBroadcast(const std::uint8_t* data, std::size_t size) {
  CMQTTTopicCollection topics;
  topics.Add("/fuzz/broadcast", nullptr);
  CMQTTTopic* topic = topics.Dispatch("/fuzz/broadcast", data, static_cast<int>(size));
  if (topic == nullptr || topic->GetMessage().size() != size) std::abort();
  const std::string text = CMQTTDataTransLink::BroadcastText(topic->GetMessage().data(), static_cast<int>(size));
  if (text.size() > CMQTTDataTransLink::kBroadcastKept || std::memchr(text.data(), 0, text.size()) != nullptr) {
    std::fprintf(stderr, "relay: a broadcast text of %zu bytes\n", text.size());
    std::abort();
  }
}

// A reply of the service as the login and the picture uploads read it.
void FuzzCloudReply(const std::uint8_t* data, std::size_t size) {
  CCloudAccessManage client;
  JsonValue values;
  const int result = client.EvaluateReply(reinterpret_cast<const char*>(data), size, 12, values);
  if (result == 200) std::abort();  // 200 is success, never a result of its own
  values.GetMemberString("fullName");
  values.GetMemberString("token");
  for (int i = 0; i < values->AsInt() && i < 64; ++i) values.GetItemString(i);
}

// A page of a find step and the picture type list as the upload reads them.
void FuzzCloudFindReply(const std::uint8_t* data, std::size_t size) {
  CCloudAccessManage client;
  const char* text = reinterpret_cast<const char*>(data);
  int id = -1, records = 0;
  client.EvaluateFindReply(text, size, 12, "originalName", "originalId", "MyPanel1", id, records);
  if (records < 0) std::abort();
  int typeId = -1, largest = 0;
  client.EvaluatePictureTypes(text, size, 12, "Tavolex_Upload_Only", typeId, largest);
  if (largest < 0) std::abort();
}
