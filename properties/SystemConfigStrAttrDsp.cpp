/*
 * Shows project-wide settings as text, looked up by the attribute's name in a table that says
 * where in the project each text comes from. CreateEditor starts with the attribute's own text and
 * lets ProjectText replace it, so a source that yields nothing leaves the stored text on the row.
 * Register addresses all go through FormatCommAddress.
 */
#include "properties/SystemConfigStrAttrDsp.h"

#include "devices/CommAddressRecord.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "properties/SystemConfigTable.h"

namespace {
constexpr UINT kPortTextId = 10114;  // "COM%d"
}  // namespace

void FormatCommAddress(const tagCommAddressRecord* record, CPLCBase* plc, CString& text, int isRegister) {
  if (!record || !plc) return;
  // This test comes before the port is used, since an unset port plus 1 would otherwise print as a
  // real port number.
  if (record->kind == tagCommAddressRecord::kUnset || record->port == tagCommAddressRecord::kUnset) {
    text.Empty();
    return;
  }
  CString portText;
  CString portFormat;
  CLanguage::GetInstance().LoadString(portFormat, kPortTextId);
  // Ports are stored from 0 and shown from 1. With the format "COM%d", port 0, station 2, type
  // name "D" and index 100 give "COM1,2,D100".
  portText.Format(portFormat, record->port + 1);
  CString typeName;
  if (isRegister) {
    plc->GetRegisterTypeName(record->type, typeName);
  } else {
    plc->GetCoilTypeName(record->type, typeName);
  }
  text.Format("%s,%d,%s%d", portText.GetString(), record->station, typeName.GetString(), record->index);
}

namespace {

enum class Source { kDevice, kPlc, kSerial, kPortRecord, kKeyTable3, kKeyTable4, kKeyTable6 };

// The port counts from 0 and is read only for the serial and port record sources; the other rows
// carry a 0 that has no effect.
struct TextSetting {
  UINT nameId;
  Source source;
  int port;
};

constexpr TextSetting kTextSettings[] = {
    {7260, Source::kDevice, 0},     {7261, Source::kPlc, 0},        {7262, Source::kSerial, 0},
    {7263, Source::kSerial, 1},     {7264, Source::kSerial, 2},     {7265, Source::kPortRecord, 0},
    {7266, Source::kPortRecord, 1}, {7267, Source::kPortRecord, 2}, {7293, Source::kKeyTable3, 0},
    {7294, Source::kKeyTable4, 0},  {7245, Source::kKeyTable6, 0},
};

// Register type names are taken from the PLC on port 0, whichever port the record itself names. If
// that port has no PLC, the text stays as it was.
void FormatRegister(CProject& project, const tagCommAddressRecord* record, CString& text) {
  FormatCommAddress(record, project.GetPortPLC(0), text, 1);
}

}  // namespace

CSystemConfigStrAttrDsp::CSystemConfigStrAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CCustomDlgDsp(attribute, rect, id, parent) {
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

void CSystemConfigStrAttrDsp::ProjectText(CProject& project, CAttributeBase& attribute, CString& text) {
  LPCSTR name = attribute.GetName();
  if (!name) return;
  for (const TextSetting& setting : kTextSettings) {
    if (!CLanguage::GetInstance().IsTextOf(name, setting.nameId)) continue;
    tagCommAddressRecord record;
    switch (setting.source) {
      case Source::kDevice: project.GetDeviceName(text); break;
      case Source::kPlc: project.GetDeviceText(0, text); break;
      case Source::kSerial:
        // A port without serial settings leaves the caller's text unchanged.
        if (auto* serial = project.GetPortSerialSettings(setting.port)) serial->Format(text, FALSE);
        break;
      case Source::kPortRecord: FormatRegister(project, project.GetPortRecord(setting.port), text); break;
      case Source::kKeyTable3: project.GetKeyTableInfo3(&record), FormatRegister(project, &record, text); break;
      case Source::kKeyTable4: project.GetKeyTableInfo4(&record), FormatRegister(project, &record, text); break;
      case Source::kKeyTable6: project.GetKeyTableInfo6(&record), FormatRegister(project, &record, text); break;
    }
    return;
  }
}

void CSystemConfigStrAttrDsp::CreateEditor(int firstTime) {
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CCustomDlgDsp::CreateEditor(firstTime);
  CString text;
  // The stored text is loaded first as the fallback; ProjectText overwrites it only when the
  // project has something to show.
  m_pAttribute->ToText(text);
  if (CProject* project = system_config::CurrentProject()) ProjectText(*project, *m_pAttribute, text);
  WriteQuietly(m_pValueEdit.get(), text);
}
