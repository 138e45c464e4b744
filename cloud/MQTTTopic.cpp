/*
 * Replaces the kept message whole; a null payload or non-positive length empties it.
 */
#include "cloud/MQTTTopic.h"

void CMQTTTopic::Assemble(const BYTE* payload, int length) {
  if (payload == nullptr || length <= 0) {
    m_message.clear();
    return;
  }
  m_message.assign(payload, payload + length);
}
