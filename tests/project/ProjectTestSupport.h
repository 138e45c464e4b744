// Helpers of the project model tests: the UI language of the process, records as byte
// vectors, a change handler that records its calls, and a fixture control class.
#pragma once

#include <vector>

#include "platform/win/Variant.h"
#include "platform/win/WinTypes.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/EventBase.h"

namespace project_test {

using Bytes = std::vector<BYTE>;

// Chooses the UI language as the editor does at start-up: 1 Chinese, 0 English.
void SelectLanguage(int chinese);
// A text of the Chinese string table in the system code page.
CString ChineseText(UINT id);
CString EnglishText(UINT id);

// Save with a size query first, as every owner of a record does.
template <typename Saver>
Bytes SaveOf(Saver& saver) {
  const int size = saver.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0 && saver.Save(bytes.data(), static_cast<UINT>(size)) != size) bytes.clear();
  return bytes;
}

template <typename Loader>
int LoadOf(Loader& loader, const Bytes& bytes) {
  return loader.Load(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Answers as told and remembers what it was asked; does nothing while handlers are off.
class CRecordingHandler : public CEventBase {
 public:
  explicit CRecordingHandler(int answer = 1) : m_nAnswer(answer) {}
  int Execute(CAttributeBase* attribute, const VARIANT& value) override;

  int m_nAnswer;
  int m_nCalls = 0;
  CAttributeBase* m_pLastAttribute = nullptr;
  LONG m_lLastValue = 0;
};

// A control of any type number, for the base class's own behaviour.
class CFixtureControl : public CControlBase {
 public:
  CFixtureControl(CScreenBase* owner, int make) : CControlBase(owner, make) {}
  int PrepareSave() override { return ++m_nPrepareCalls; }
  void BindAttributes() override { ++m_nBindCalls; }

  int m_nPrepareCalls = 0;
  int m_nBindCalls = 0;
};

// Puts the fixture class behind a type number while it lives.
class CFixtureType {
 public:
  explicit CFixtureType(int type);
  ~CFixtureType();
  CFixtureType(const CFixtureType&) = delete;
  CFixtureType& operator=(const CFixtureType&) = delete;

  // A new fixture control made with attributes, with this type.
  CFixtureControl* Make(CScreenBase* owner = nullptr) const;

 private:
  int m_nType;
  ControlMaker m_previous;
};

}  // namespace project_test
