/*
 * Packs the changed attribute's text into a zero-filled 32-byte block and stores it in the current
 * project's parameters as 16 words.
 */
#include "project/events/EventUSBUptPwdChanged.h"

#include <algorithm>
#include <cstring>

#include "editor/TavolexAppState.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kFirstParameter = 160;
constexpr int kWordCount = 16;
constexpr std::size_t kMaxLength = 30;
}  // namespace

CEventUSBUptPwdChanged* CEventUSBUptPwdChanged::GetInstance() {
  static CEventUSBUptPwdChanged instance;
  return &instance;
}

// The value is a password: it goes to the panel's parameters and nowhere else.
int CEventUSBUptPwdChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CProject* project = theApp.GetCurrentProject();
  if (!project) return 0;
  CString text;
  EventAttributes::GetText(attribute, text);
  BYTE block[2 * kWordCount] = {};
  // A longer text is cut at 30 bytes, so the last word, parameter 175, is 0 in every case.
  std::memcpy(block, text.GetString(), std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), kMaxLength));
  // The first byte of each pair is the low half: "AB" gives 0x41 | 0x42 << 8 = 0x4241 in parameter
  // 160.
  for (int word = 0; word < kWordCount; ++word)
    project->SetSystemParameter(kFirstParameter + word, block[2 * word] | (block[2 * word + 1] << 8));
  return 1;
}
