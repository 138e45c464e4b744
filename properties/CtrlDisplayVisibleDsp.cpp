/*
 * Turns the display condition record into the text of its property row. CreateEditor has the base
 * class place the box and the button, then writes what Summary returns. Summary reads the bound
 * attribute and its linked ones through ReadRecord and words an enabled record with
 * FormatCoilAddress, which needs the current project's device to name the coil type.
 */
#include "properties/CtrlDisplayVisibleDsp.h"

#include <cstring>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"
#include "project/Project.h"

CCtrlDisplayVisibleDsp::CCtrlDisplayVisibleDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CCustomDlgDsp(attribute, rect, id, parent) {
  // The base constructor ran only its own CreateEditor, since virtual calls there do not reach
  // this class, so the override runs here to write the summary.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

void CCtrlDisplayVisibleDsp::FormatCoilAddress(CDeviceBase* device, const BYTE* record, CString& text, int withPort) {
  if (!device || !record) return;
  const int port = record[1];
  CPLCBase* plc = device->GetPLC(port);
  if (!plc) return;
  const int station = record[2];
  // Low byte first: the bytes 0x2C 0x01 give 0x2C | 0x100 = 300.
  const int address = record[4] | (record[5] << 8);
  CString typeName;
  plc->GetCoilTypeName(record[3], typeName);
  if (withPort) {
    // Ports are stored from 0 and shown from 1: port 0, station 1, type name M and address 300
    // give "COM1:1@M300".
    text.Format("COM%d:%d@%s%d", port + 1, station, typeName.GetString(), address);
  } else {
    text.Format("%s%d", typeName.GetString(), address);
  }
}

void CCtrlDisplayVisibleDsp::FormatCoilAddress(const BYTE* record, CString& text, int withPort) {
  CProject* project = theApp.GetCurrentProject();
  if (project) FormatCoilAddress(project->GetDevice(), record, text, withPort);
}

void CCtrlDisplayVisibleDsp::ReadRecord(const CAttributeBase& attribute, BYTE record[kRecordSize]) {
  std::memset(record, 0, kRecordSize);
  if (attribute.GetBytesLength() != static_cast<int>(kRecordSize)) return;
  UINT length = kRecordSize;
  attribute.GetBytes(record, length);
}

CString CCtrlDisplayVisibleDsp::Summary(CAttributeBase& attribute) {
  BYTE record[kRecordSize];
  ReadRecord(attribute, record);
  // With several targets the first one's record replaces the attribute's own, and a difference in
  // any of the 8 bytes, the unused ones included, empties the summary.
  if (COMMON_EX::CMNEXList<CAttributeBase>* targets = attribute.GetLinkedAttributes(); targets && targets->GetCount() > 1) {
    const auto* first = targets->GetHead();
    if (first->pItem) ReadRecord(*first->pItem, record);
    for (const auto* node = first->pNext; node; node = node->pNext) {
      if (!node->pItem) continue;
      BYTE other[kRecordSize];
      ReadRecord(*node->pItem, other);
      if (std::memcmp(record, other, kRecordSize) != 0) return CString();
    }
  }
  CString text;
  if (record[0])
    FormatCoilAddress(record, text, 1);
  else
    text = CLanguage::GetInstance().LoadText(kNoneText);
  return text;
}

void CCtrlDisplayVisibleDsp::CreateEditor(int firstTime) {
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CCustomDlgDsp::CreateEditor(firstTime);
  WriteQuietly(m_pValueEdit.get(), Summary(*m_pAttribute));
}
