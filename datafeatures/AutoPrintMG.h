// The project's automatic print sets: printer settings and the range of alarm types that the
// panel prints as the alarms occur, one 128-byte set per key (1 = the alarm printer). They
// travel in the project file as the section "KSPA".
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CProject;

class CAutoPrintMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr DWORD kTag = 0x4150534B;  // "KSPA"
  static constexpr UINT kHeaderSize = 12;
  static constexpr UINT kSetSize = 128;
  static constexpr DWORD kAlarmPrinterKey = 1;

  struct tagAutoPrintNode {
    DWORD key = 0;
    DWORD port = 0;  // 0 to 2 for COM1 to COM3
    DWORD baudRate = 0;
    DWORD dataBits = 0;
    DWORD parity = 0;
    DWORD stopBits = 0;
    DWORD printerType = 0;
    DWORD reserved1 = 0;
    BYTE firstAlarmType = 0;
    BYTE lastAlarmType = 0;
    BYTE reserved2[62] = {};
    char title[32] = {};
  };

  explicit CAutoPrintMG(CProject* project) : m_pProject(project) {}
  CAutoPrintMG(const CAutoPrintMG&) = delete;
  CAutoPrintMG& operator=(const CAutoPrintMG&) = delete;
  ~CAutoPrintMG() override = default;

  // 0, table unchanged, without a whole "KSPA" header. A header whose size field is not
  // 128 × count, or whose sets do not all fit the data, empties the table and uses 12 bytes.
  int Load(const BYTE* data, UINT length) override;
  // Nothing (0) for an empty table, so that the project file then has no such section.
  int Save(BYTE* out, UINT capacity) override;

  bool HasItems() const { return !m_sets.empty(); }
  int GetCount() const { return static_cast<int>(m_sets.size()); }
  BOOL GetSet(DWORD key, tagAutoPrintNode* out) const;
  // Overwrites the first set of that key with all 128 bytes, or appends the record.
  void SetSet(DWORD key, const tagAutoPrintNode& record);
  void RemoveSet(DWORD key);

  // The panel's automatic print payload of the alarm printer sets; the length is always
  // written, 0 when no set prints an alarm (no buffer then). The caller frees the buffer
  // with delete[]. Records are addressed in 16 bits: when the last would begin 65,536 bytes
  // or more into the records nothing is compiled and `tooLarge` is set.
  int Compile(BYTE** buffer, UINT* length, int* tooLarge = nullptr);
  // Appends a detail record for every alarm of the project the set prints.
  void CollectDetails(std::vector<BYTE>& details, const tagAutoPrintNode& set) const;
  static constexpr UINT kCompiledHeaderSize = 12;
  static constexpr UINT kCompiledSetSize = 48;
  static constexpr UINT kCompiledDetailSize = 76;
  static constexpr UINT kDetailTextSize = 72;

 private:
  tagAutoPrintNode* FindSet(DWORD key);

  std::vector<tagAutoPrintNode> m_sets;
  CProject* m_pProject;
};

static_assert(offsetof(CAutoPrintMG::tagAutoPrintNode, title) == 96);
static_assert(sizeof(CAutoPrintMG::tagAutoPrintNode) == CAutoPrintMG::kSetSize);
