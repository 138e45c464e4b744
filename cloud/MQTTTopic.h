// One topic of the relay link: its name, the bytes of the message last received on it and
// the function that gets each whole message.
#pragma once

#include <string>
#include <vector>

#include "cloud/MQTTDataTransMG.h"

class CMQTTTopic {
 public:
  CMQTTTopic(const char* name, CMQTTDataTransMG::ReceiveCallback callback)
      : m_strName(name != nullptr ? name : ""), m_pCallback(callback) {}
  virtual ~CMQTTTopic() = default;

  const std::string& GetName() const { return m_strName; }
  CMQTTDataTransMG::ReceiveCallback GetCallback() const { return m_pCallback; }
  void SetCallback(CMQTTDataTransMG::ReceiveCallback callback) { m_pCallback = callback; }

  // Keeps the message's bytes; the callback gets them from here.
  void Assemble(const BYTE* payload, int length);
  const std::vector<BYTE>& GetMessage() const { return m_message; }

 private:
  std::string m_strName;
  std::vector<BYTE> m_message;
  CMQTTDataTransMG::ReceiveCallback m_pCallback = nullptr;
};
