// One item of the data saving table: a named PLC value that the panel samples into its
// history, with its display format and the node id by which history controls, the extra
// titles and the compiler refer to it. The 64-byte record is kept exactly as stored.
#pragma once

#include <memory>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

struct tagHistoryDataNode {
  static constexpr int kNameSize = 28;
  // Flag bit 0: the item is left out of the USB export of saved data.
  static constexpr WORD kNotExported = 0x0001;

  SHORT number = 0;  // 1-based position when last numbered; 0 before the item joins a table
  WORD flags = 0;
  char name[kNameSize] = {};
  INT port = 0;
  INT station = 0;
  INT dataType = 0;  // 0 Bit (a coil), 1 to 5 register types
  INT addressType = 0;
  INT address = 0;
  INT integerPlaces = 0;
  INT decimalPlaces = 0;
  INT nodeId = 0;
};

class CHistoryDataNode : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr UINT kRecordSize = 64;

  CHistoryDataNode() = default;
  ~CHistoryDataNode() override = default;

  // 64 when a whole record was there; 0 and the record unchanged when fewer bytes remain.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  std::unique_ptr<CHistoryDataNode> Clone() const;

  tagHistoryDataNode& Info() { return m_info; }
  const tagHistoryDataNode& Info() const { return m_info; }
  BOOL IsCoil() const { return m_info.dataType == 0 ? TRUE : FALSE; }
  BOOL IsExported() const { return (m_info.flags & tagHistoryDataNode::kNotExported) ? FALSE : TRUE; }
  LPCSTR GetName() const { return m_info.name; }
  // Longer names are cut so that the terminator always fits.
  void SetName(LPCSTR name);

 private:
  tagHistoryDataNode m_info;
};
