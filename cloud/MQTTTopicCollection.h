// The topics of the relay link's session: those to subscribe (pending) and the names that were
// subscribed last, kept apart so that an unsubscribe names exactly what the broker was given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cloud/MQTTTopic.h"

class CMQTTTopicCollection {
 public:
  virtual ~CMQTTTopicCollection() = default;

  // Forgets the pending topics (the subscribed names stay until they are unsubscribed).
  void Clear() { m_topics.clear(); }
  void Add(const char* name, CMQTTDataTransMG::ReceiveCallback callback);
  // Gives every pending topic this callback; returns how many there are.
  int SetCallback(CMQTTDataTransMG::ReceiveCallback callback);
  int GetCount() const { return static_cast<int>(m_topics.size()); }

  // The pending names become the subscribed set, which is returned.
  const std::vector<std::string>& TakeForSubscription();
  const std::vector<std::string>& GetSubscribed() const { return m_subscribed; }
  void ClearSubscribed() { m_subscribed.clear(); }

  // Offers one whole message to the topics in order: the first whose name equals the topic
  // byte for byte keeps it. Returns that topic (its callback and kept bytes), or null.
  CMQTTTopic* Dispatch(const char* topic, const BYTE* payload, int length);

 private:
  std::vector<std::unique_ptr<CMQTTTopic>> m_topics;
  std::vector<std::string> m_subscribed;
};
