#include "properties/SystemConfigStrAttrDsp.h"

#include "devices/CommAddressRecord.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/Language.h"

namespace {
constexpr UINT kPortTextId = 10114;  // "COM%d"
}  // namespace

void FormatCommAddress(const tagCommAddressRecord* record, CPLCBase* plc, CString& text, int isRegister) {
  if (!record || !plc) return;
  if (record->kind == tagCommAddressRecord::kUnset || record->port == tagCommAddressRecord::kUnset) {
    text.Empty();
    return;
  }
  CString portText;
  CString portFormat;
  CLanguage::GetInstance().LoadString(portFormat, kPortTextId);
  portText.Format(portFormat, record->port + 1);
  CString typeName;
  if (isRegister) {
    plc->GetRegisterTypeName(record->type, typeName);
  } else {
    plc->GetCoilTypeName(record->type, typeName);
  }
  text.Format("%s,%d,%s%d", portText.GetString(), record->station, typeName.GetString(), record->index);
}
