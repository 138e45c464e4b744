// The saved-nodes section: tagged records of the project that have no section of their own,
// the data-saving titles ("th") and the cloud cover page ("cH"). Nothing is written for a
// project that has neither.
//
// Each node: "vnsP", u16 tag, 6 zero bytes, u32 payload length, the payload.
#pragma once

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CProject;

#pragma pack(push, 1)
struct ProjectNodeHeader {
  DWORD magic;
  WORD tag;
  BYTE zero[6];
  DWORD length;
};
#pragma pack(pop)
static_assert(sizeof(ProjectNodeHeader) == 16);

class CPrjSaveNodesMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr DWORD kMagic = 0x50736E76;  // "vnsP"
  static constexpr WORD kHistoryTitlesTag = 0x6874;  // "th"
  static constexpr WORD kCloudCoverTag = 0x4863;  // "cH"
  static constexpr UINT kHeaderSize = sizeof(ProjectNodeHeader);

  explicit CPrjSaveNodesMG(CProject* project) : m_pProject(project) {}
  CPrjSaveNodesMG(const CPrjSaveNodesMG&) = delete;
  CPrjSaveNodesMG& operator=(const CPrjSaveNodesMG&) = delete;

  // Reads nodes until the magic is missing. A node of an unknown tag, or whose payload runs
  // past the data, uses only its header. A cloud cover page whose record is refused ends the
  // section before that node.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

 private:
  // The payload's size (no buffer) or the bytes written; 0 when the node is not written.
  int SavePayload(WORD tag, BYTE* out, UINT capacity);
  // The bytes the node used, or -1 when its payload was refused.
  int LoadNode(const ProjectNodeHeader& header, const BYTE* payload, UINT available);

  CProject* m_pProject;
};
