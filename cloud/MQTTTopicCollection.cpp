/*
 * Keeps the topics in the order added, lists their names for subscribing and routes each arriving
 * message by name.
 */
#include "cloud/MQTTTopicCollection.h"

void CMQTTTopicCollection::Add(const char* name, CMQTTDataTransMG::ReceiveCallback callback) {
  m_topics.push_back(std::make_unique<CMQTTTopic>(name, callback));
}

int CMQTTTopicCollection::SetCallback(CMQTTDataTransMG::ReceiveCallback callback) {
  for (const auto& topic : m_topics) topic->SetCallback(callback);
  return GetCount();
}

const std::vector<std::string>& CMQTTTopicCollection::TakeForSubscription() {
  // The returned reference is to this member, so the next call changes what an earlier caller
  // still holds.
  m_subscribed.clear();
  for (const auto& topic : m_topics) m_subscribed.push_back(topic->GetName());
  return m_subscribed;
}

CMQTTTopic* CMQTTTopicCollection::Dispatch(const char* topic, const BYTE* payload, int length) {
  if (topic == nullptr) return nullptr;
  for (const auto& candidate : m_topics) {
    // Plain text comparison: a wildcard name such as "/+/d2p" would not match "/7/d2p".
    if (candidate->GetName() != topic) continue;
    candidate->Assemble(payload, length);
    return candidate.get();
  }
  return nullptr;
}
