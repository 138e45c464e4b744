// The project's alarm table: the alarms in their table order and the settings that belong to
// the table as a whole (backlight on alarm, alarm history size, display font). Every
// operation that takes an index works on list positions; an alarm's number is stored data,
// kept as loaded and rewritten only when the table renumbers itself after a change.
#pragma once

#include <memory>

#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/NodeTable.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CDeviceBase;
class CProject;
class CCompileError;

class CAlarmDataMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr WORD kMagic = 0x5A55;
  static constexpr int kMaxFontNameLength = 511;
  static constexpr int kDefaultHistorySize = 9999;

  CAlarmDataMG();
  CAlarmDataMG(const CAlarmDataMG&) = delete;
  CAlarmDataMG& operator=(const CAlarmDataMG&) = delete;
  ~CAlarmDataMG() override;

  // The stored record; see the .cpp for what a short or damaged record leaves alone.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // 1 when every alarm's address is valid on the device; else 0 after adding error 110 for
  // the first faulty alarm. Without a device there is nothing to check against.
  int Check(const CDeviceBase* device, CCompileError* errors);
  // The same against the project's device.
  int Check(CProject* project, CCompileError* errors);
  int HasOtherStation(int* station);
  // After a port's PLC model changed: addresses follow from the replaced model to the new one.
  void ConvertAddresses(const CDeviceBase* device);
  void ConvertAddresses(CProject* project);

  // The adding operations answer FALSE, and add nothing, once the table holds the most
  // alarms its record can count.
  BOOL AppendNode(std::unique_ptr<CAlarmDataNode> node);
  BOOL InsertNode(std::unique_ptr<CAlarmDataNode> node, int index);
  BOOL CopyNode(int index, BOOL toEnd);
  BOOL RemoveNodeAt(int index);

  CAlarmDataNode* GetNodeAt(int index) const;
  // Null when there is no alarm at the position or its text is empty.
  LPCSTR GetTextAt(int index) const;
  LPCSTR FindTextInTypeRange(int low, int high) const;
  BOOL IsNodeInRange(int index, int low, int high) const;

  // The size in drawing units: the stored size scaled by the UI metric of alarm fonts.
  void GetDisplayFont(CString& name, float* size) const;
  void GetFont(CString& name, int* size) const;
  void SetFont(LPCSTR name, int size);

  int GetCount() const { return m_alarms.GetCount(); }
  int GetBacklightOnAlarm() const { return m_bBacklightOnAlarm; }
  void SetBacklightOnAlarm(int on) { m_bBacklightOnAlarm = on; }
  int GetHistorySize() const { return m_nHistorySize; }
  void SetHistorySize(int size) { m_nHistorySize = size; }

 private:
  void Renumber();
  void SetFontName(const char* name, std::size_t length);

  CNodeTable<CAlarmDataNode, CAlarmDataNode::kRecordSize> m_alarms;
  int m_bBacklightOnAlarm = 1;
  int m_nHistorySize = kDefaultHistorySize;
  CString m_strFontName;
  int m_nFontSize = 0;
};
