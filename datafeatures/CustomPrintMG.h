// The project's custom print events and the printer they print on. They travel in the
// project file as the section "dipC"; the compile turns them into the package's custom print
// section, which the device's compile backend places.
#pragma once

#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/NodeTable.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CProject;
class CDeviceBase;
class CCompileError;

class CCustomPrintMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr DWORD kTag = 0x43706964;  // "dipC"
  static constexpr UINT kHeaderSize = 16;

  // Bytes 4 to 15 of the section, kept exactly as stored; the printer settings dialog edits
  // them in place.
  struct tagPrintSettings {
    BYTE enabled = 1;  // 1 while the list has an event
    BYTE eventCount = 0;
    BYTE printerType = 1;  // ESC/POS, the only type
    BYTE port = 2;  // COM3
    DWORD baudRate = 9600;
    BYTE dataBits = 8;
    BYTE parity = 0;
    BYTE stopBits = 0;
    BYTE reserved = 0;
  };

  explicit CCustomPrintMG(CProject* project);
  CCustomPrintMG(const CCustomPrintMG&) = delete;
  CCustomPrintMG& operator=(const CCustomPrintMG&) = delete;
  ~CCustomPrintMG() override;

  // 16 + 404 for every event read; 0, and nothing changed, unless the data begins with a
  // whole "dipC" header. Reading stops at the first event block that is refused or cut short.
  int Load(const BYTE* data, UINT length) override;
  // Nothing (0) for an empty list, so that the project file then has no such section.
  int Save(BYTE* out, UINT capacity) override;

  tagPrintSettings& GetSettings() { return m_settings; }
  int GetCount() const { return m_events.GetCount(); }
  CCustomPrintNode* GetNode(int index) const;
  // Takes ownership; before `index` when it is 0 or more, else at the end. The header counts
  // events in one byte, so the list takes at most 255: a further event is refused (FALSE)
  // and stays the caller's.
  BOOL InsertNode(CCustomPrintNode* node, int index);
  // The copy goes before the event it copies, or at the end.
  BOOL DuplicateNode(int index, BOOL append);
  void RemoveNode(int index);
  // Settings bytes 4 and 5 from the list.
  void UpdateHeaderCount();

  // 1 when every trigger and every line variable has a valid address on the device (also
  // without a device); else 0 after adding code 150 or 151 per faulty address.
  int CheckAddresses(CCompileError* errors, const CDeviceBase* device) const;
  // The same against the project's device.
  int Check(CCompileError* errors) const;

  // The panel's custom print payload: header, event records, line records. 0 for an empty
  // list (no buffer, length unchanged); the caller frees the buffer with delete[]. Records
  // are addressed in 16 bits, so a list whose last record would begin 65,536 bytes or more
  // into the records gives nothing either and sets `tooLarge`.
  int Compile(BYTE** buffer, UINT* length, int* tooLarge = nullptr);
  static constexpr UINT kCompiledHeaderSize = 12;
  static constexpr UINT kCompiledEventSize = 12;
  static constexpr UINT kCompiledLineSize = 72;

 private:
  tagPrintSettings m_settings;
  CNodeTable<CCustomPrintNode, CCustomPrintNode::kBlockSize, 0xFF> m_events;
  CProject* m_pProject;
};
