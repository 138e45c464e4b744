// The project's data saving table: the items the panel samples into its history, in their
// list order, the sampling interval, and two identities: the list id, drawn anew whenever the
// content changes so that the panel can tell its stored history is stale, and the counter
// that gives every item a node id of its own. Positions are 0-based list positions.
#pragma once

#include <memory>

#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/NodeTable.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CDeviceBase;
class CProject;
class CCompileError;
namespace COMMON_EX {
class CByteReader;
}

class CHistoryDataMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr WORD kMagic = 0x5A9A;
  static constexpr DWORD kDefaultInterval = 600;
  // Files from this version (× 100) on carry the list id, the node id counter and the
  // reserved blocks.
  static constexpr WORD kIdsVersion = 212;
  static constexpr DWORD kMaxNodeId = 0x7FFFFFFF;
  static constexpr UINT kReservedASize = 16;
  static constexpr UINT kReservedBSize = 8;

  CHistoryDataMG();
  CHistoryDataMG(const CHistoryDataMG&) = delete;
  CHistoryDataMG& operator=(const CHistoryDataMG&) = delete;
  ~CHistoryDataMG() override;

  // The stored record; see the .cpp for what a short, damaged or older record leaves alone.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // 1 when every item's address is valid on the device; else 0 after adding error 120 for
  // the first faulty item. Without a device there is nothing to check against.
  int Check(const CDeviceBase* device, CCompileError* errors);
  // The same against the project's device.
  int Check(CProject* project, CCompileError* errors);
  int HasOtherStation(int* station);
  // After a port's PLC model changed: addresses follow from the replaced model to the new one.
  void ConvertAddresses(const CDeviceBase* device);
  void ConvertAddresses(CProject* project);

  // The adding operations answer FALSE, and add nothing, once the table holds the most
  // items its record can count.
  BOOL AppendNode(std::unique_ptr<CHistoryDataNode> node);
  BOOL InsertNode(std::unique_ptr<CHistoryDataNode> node, int position);
  BOOL CopyNode(int position, BOOL toEnd);
  BOOL RemoveNodeAt(int position);
  void RenewListId();
  void AssignNodeIds();

  CHistoryDataNode* GetNodeAt(int position) const;
  CHistoryDataNode* FindNode(int nodeId) const;
  CHistoryDataNode* FindNodeIndex(int nodeId, int* position) const;
  // The outputs are left as they are when no item has the id.
  void GetNodeName(int nodeId, CString& name) const;
  void GetSampleText(int nodeId, CString& text, int* hasDecimals) const;

  // A preview of how many digits the value has: "-123.45" for a Float with 3 and 2 places.
  static void FormatSampleValue(const tagHistoryDataNode& record, CString& text, int* hasDecimals);
  // "COM1:1@D100": port, station and the address in the port PLC's naming. The PLC model is
  // the device's for the record's port; without one the address part is empty.
  static void FormatNodeAddress(const tagHistoryDataNode& record, CString& text, const CDeviceBase* device);

  int GetCount() const { return m_items.GetCount(); }
  DWORD GetInterval() const { return m_dwInterval; }
  void SetInterval(DWORD interval) { m_dwInterval = interval; }
  DWORD GetListId() const { return m_dwListId; }
  DWORD GetNextNodeId() const { return m_dwNextNodeId; }

 private:
  void Renumber();
  void AssignNodeId(CHistoryDataNode& node);
  // Items of a file without the counter keep their ids; new ones must not repeat them.
  void RaiseNextNodeIdAboveIdsInUse();
  bool LoadTrailer(COMMON_EX::CByteReader& reader);
  void LoadReservedBlocks(COMMON_EX::CByteReader& reader);

  CNodeTable<CHistoryDataNode, CHistoryDataNode::kRecordSize> m_items;
  DWORD m_dwInterval = kDefaultInterval;
  DWORD m_dwListId = 0;
  DWORD m_dwNextNodeId = 0;
  BYTE m_reservedA[kReservedASize] = {};
  BYTE m_reservedB[kReservedBSize] = {};
  DWORD m_dwReservedC = 0;
};
