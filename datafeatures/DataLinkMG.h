// The project's data links: up to eight PLC-to-PLC copies that the panel runs by itself.
// The block below is what the settings dialog edits in place, what the project file stores
// behind the tag "TSXG" and what the compiler embeds in the download package; it is kept in
// memory in its stored little-endian layout.
#pragma once

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CProject;
class CDeviceBase;
class CCompileError;

#pragma pack(push, 1)
struct tagDataLinkItem {
  enum Flags : BYTE { kInUse = 0x01, kBidirectional = 0x02 };
  BYTE flags;
  BYTE varType;  // 0 Bit (two coils), 1 to 5 register types
  BYTE srcPort;
  BYTE srcStation;
  WORD srcDeviceAddress;  // filled by the compiler in its snapshot only
  WORD srcAddress;
  BYTE dstPort;
  BYTE dstStation;
  WORD dstDeviceAddress;
  WORD dstAddress;
  BYTE srcType;  // coil type for Bit links, register type otherwise
  BYTE dstType;

  // Either flag bit marks a link in use, as the panel reads it.
  bool IsInUse() const { return (flags & (kInUse | kBidirectional)) != 0; }
};

struct tagDataLinkBlock {
  static constexpr int kMaxLinks = 8;
  BYTE enable;     // 1 when the project uses data links
  BYTE linkCount;  // links in use, recounted by every save
  WORD reserved;
  tagDataLinkItem links[kMaxLinks];
};
#pragma pack(pop)

static_assert(sizeof(tagDataLinkItem) == 16);
static_assert(sizeof(tagDataLinkBlock) == 132);

class CDataLinkMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr DWORD kTag = 0x47585354;  // "TSXG"
  static constexpr UINT kBlockSize = sizeof(tagDataLinkBlock);
  static constexpr UINT kRecordSize = 4 + kBlockSize;

  explicit CDataLinkMG(CProject* project = nullptr);
  CDataLinkMG(const CDataLinkMG&) = delete;
  CDataLinkMG& operator=(const CDataLinkMG&) = delete;
  ~CDataLinkMG() override;

  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // Tests the addresses of every link in use against the device's PLC models; codes 180
  // (source) and 190 (destination) carry the link's slot. 1 when all are valid or there is
  // no device to test against.
  int Check(CCompileError* errors, const CDeviceBase* device);
  // The same against the project's device.
  int Check(CCompileError* errors);

  // The compiler's copy: refreshed from the settings when asked, otherwise the block as the
  // compiler left it, so its passes all see the same links.
  tagDataLinkBlock* GetSnapshot(BOOL refresh);
  tagDataLinkBlock* GetSettings() { return &m_settings; }
  CProject* GetProject() const { return m_project; }

  int CountLinksInUse() const;

 private:
  BOOL CheckEnd(const CDeviceBase* device, const tagDataLinkItem& link, BOOL source) const;

  tagDataLinkBlock m_settings{};
  tagDataLinkBlock m_snapshot{};
  CProject* m_project;
};
