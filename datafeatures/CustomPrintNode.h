// One custom print event: a trigger address of a PLC with a comparison, and up to five lines
// that the panel prints on a serial printer when the comparison becomes true. The 396-byte
// event record is stored in the project file and edited by the dialogs field by field.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CProject;
class CDeviceBase;

class CCustomPrintNode : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr int kLineCount = 5;
  static constexpr int kTextSize = 32;
  static constexpr UINT kRecordSize = 396;
  static constexpr UINT kBlockSize = 404;  // tag, length, record
  static constexpr DWORD kTag = 0x43706E6B;  // "knpC"

  // Line flags.
  static constexpr BYTE kHasVariable = 0x01;
  static constexpr BYTE kHasPreamble = 0x02;
  static constexpr BYTE kHasPostfix = 0x04;
  static constexpr BYTE kLineFeed = 0x08;
  // Address flag the compile's preparation pass sets for the panel's own addresses.
  static constexpr BYTE kPseudoAddress = 0x80;
  // Data type of a line variable after the five numeric ones.
  static constexpr BYTE kStringType = 6;

  struct tagPrintLine {
    BYTE flags = 0;
    BYTE port = 0;
    BYTE station = 0;
    BYTE dataType = 0;
    BYTE addressFlags = 0;
    BYTE addressType = 0;
    WORD address = 0;
    BYTE integerPlaces = 0;  // the string length for String variables
    BYTE decimalPlaces = 0;
    WORD deviceAddress = 0;
    char preamble[kTextSize] = {};
    char postfix[kTextSize] = {};
  };

  struct tagPrintEvent {
    BYTE port = 0;
    BYTE station = 0;
    BYTE dataType = 0;
    BYTE addressType = 0;
    WORD address = 0;
    BYTE reserved = 0;
    BYTE condition = 0;  // "==", "<>", ">", "<=", "<", ">="
    BYTE value[4] = {};  // by data type: ON/OFF byte, 16-bit, 32-bit or IEEE single
    WORD deviceAddress = 0;
    BYTE addressFlags = 0;
    BYTE printFlags = 0;  // bits 0-1 date-time placement, bit 2 descending order
    tagPrintLine lines[kLineCount];
  };

  // The record of a new event: the device's default COM port and station on the trigger and
  // on every line, the trigger value ON. Without a project everything stays zero; a project
  // without a device gives port and station 0.
  CCustomPrintNode(CProject* project, const CDeviceBase* device);
  CCustomPrintNode(const CCustomPrintNode&) = delete;
  CCustomPrintNode& operator=(const CCustomPrintNode&) = delete;
  ~CCustomPrintNode() override = default;

  // 404 when the data holds a whole "knpC" block of length 396; else 0, record unchanged.
  int Load(const BYTE* data, UINT length) override;
  // 404; 0 when a buffer with room for fewer bytes is given.
  int Save(BYTE* out, UINT capacity) override;

  tagPrintEvent& GetRecord() { return m_record; }
  const tagPrintEvent& GetRecord() const { return m_record; }
  CProject* GetProject() const { return m_pProject; }
  CCustomPrintNode* Clone() const;
  // Appends this event's record to the event table and its line records (every line with a
  // flag) to the line table, with the positions of its addresses in the global reads.
  void CompileInto(std::vector<BYTE>& events, std::vector<BYTE>& lines) const;

 private:
  CProject* m_pProject;
  tagPrintEvent m_record;
};

static_assert(sizeof(CCustomPrintNode::tagPrintLine) == 76);
static_assert(offsetof(CCustomPrintNode::tagPrintLine, deviceAddress) == 10);
static_assert(offsetof(CCustomPrintNode::tagPrintEvent, lines) == 16);
static_assert(sizeof(CCustomPrintNode::tagPrintEvent) == CCustomPrintNode::kRecordSize);
