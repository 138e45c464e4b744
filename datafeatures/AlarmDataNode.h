// One alarm of the project's alarm table: the address it watches, the condition that raises
// it, how it is shown and printed, and the event text. The record is kept exactly as stored
// (360 bytes), so bytes the editor never writes travel through load and save unchanged.
#pragma once

#include <memory>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

struct tagAlarmInfoNode {
  static constexpr int kTextSize = 320;

  INT number = 0;  // 1-based position when last numbered; 0 before the alarm joins a table
  INT type = 0;    // the category, 0 to 255
  BYTE priority = 0;
  BYTE printSetting = 0;
  BYTE reserved[2] = {};
  INT port = 0;
  INT station = 0;
  INT dataType = 0;  // 0 Bit (a coil), 1 to 5 register types
  INT addressType = 0;
  INT address = 0;
  INT condition = 0;
  BYTE triggerValue[4] = {};  // as wide as the data type needs, little-endian
  char text[kTextSize] = {};
};

class CAlarmDataNode : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr UINT kRecordSize = 360;

  CAlarmDataNode() = default;
  ~CAlarmDataNode() override = default;

  // 360 when a whole record was there; 0 and the record unchanged when fewer bytes remain.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  std::unique_ptr<CAlarmDataNode> Clone() const;

  tagAlarmInfoNode& Info() { return m_info; }
  const tagAlarmInfoNode& Info() const { return m_info; }
  BOOL IsCoil() const { return m_info.dataType == 0 ? TRUE : FALSE; }
  LPCSTR GetText() const { return m_info.text; }
  // Longer texts are cut so that the terminator always fits.
  void SetText(LPCSTR text);

 private:
  tagAlarmInfoNode m_info;
};
