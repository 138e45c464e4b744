// Reading and writing a large reply of the web configuration service (about 100 KB): the
// device list with its tags, as the cloud client receives it. A mainstream parser reads the
// same reply in the same run, as the anchor of the parse rate.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "foundation/common/JsonParser.h"

namespace {

std::string MakeReply() {
  std::string reply = "{\"code\": 200, \"msg\": \"ok\", \"data\": {\"devices\": [";
  for (int i = 0; reply.size() < 100 * 1024; ++i) {
    if (i > 0) reply += ", ";
    const std::string n = std::to_string(i);
    reply += "{\"id\": " + n + ", \"name\": \"Panel \\\"" + n + "\\\" hall\\/B\", \"online\": " +
             (i % 3 ? "true" : "false") + ", \"rate\": " + n + ".25, \"note\": \"\\u4e2d line\\n\", " +
             "\"tags\": [{\"addr\": \"40001\", \"value\": -" + n + "}, {\"addr\": \"00012\", \"value\": null}]}";
  }
  reply += "]}}";
  return reply;
}

const std::string& Reply() {
  static const std::string reply = MakeReply();
  return reply;
}

}  // namespace

static void ParseReply(benchmark::State& state) {
  const std::string& reply = Reply();
  for (auto _ : state) {
    JsonValue root = ParseJson(reply.data(), reply.size());
    benchmark::DoNotOptimize(root.GetMemberInt("code"));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(ParseReply);

static void ParseReplyAnchor(benchmark::State& state) {
  const std::string& reply = Reply();
  for (auto _ : state) {
    const nlohmann::json root = nlohmann::json::parse(reply);
    benchmark::DoNotOptimize(root["code"].get<int>());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(ParseReplyAnchor);

static void WriteReply(benchmark::State& state) {
  const JsonValue root = ParseJson(Reply().data(), Reply().size());
  int64_t written = 0;
  for (auto _ : state) {
    JsonText text;
    root->Write(text);
    written += text.GetLength();
    benchmark::DoNotOptimize(text.GetText());
  }
  state.SetBytesProcessed(written);
}
BENCHMARK(WriteReply);
