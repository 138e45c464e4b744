// The parameter bindings of the web export: which cloud parameter a control's address is, the
// control's "param" text and the binding records of the comm document.
#include <cstdio>

#include "cloud/CloudAccessManage.h"
#include "cloud/CloudJsonText.h"
#include "cloud/CommNode.h"
#include "controls/ControlPButton.h"
#include "devices/DeviceBase.h"
#include "project/ControlBase.h"
#include "project/Project.h"

namespace {

// The panel's own register that the web page reads from its own side rather than from a
// cloud parameter.
constexpr int kInsideValueRegister = 807;

bool TypeIn(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

}  // namespace

// The append methods add a comma only when the text already holds something, so text left from an
// earlier run would be joined to the new records.
void CCloudAccessManage::ClearExportTexts() {
  m_strComms.Empty();
  m_strPageList.Empty();
  m_strPageControls.Empty();
}

// Answers 0 without a project, control, device or PLC on the port. Otherwise the control type
// picks whether the coil or the register type is put to the device; for type 10 the concurrency
// picks, 1 for register and 2 for coil.
int CCloudAccessManage::IsInternalRegisterControl(CControlBase* control) {
  if (m_pProject == nullptr || control == nullptr) return 0;
  const int port = control->GetCOMPort();
  CDeviceBase* device = m_pProject->GetDevice();
  if (device == nullptr || m_pProject->GetPortPLC(port) == nullptr) return 0;
  const int type = control->GetType();
  const auto coil = [&] { return device->IsPseudoCoilType(port, control->GetCoilType()) ? 1 : 0; };
  const auto reg = [&] { return device->IsPseudoRegisterType(port, control->GetRegisterType()) ? 1 : 0; };
  if (TypeIn(type, {8, 12, 17, 18})) return coil();
  if (type == 10) {
    auto* page = dynamic_cast<CControlPButton*>(control);
    const int concurrency = page != nullptr ? page->GetConcurrency() : 0;
    if (concurrency == 1) return reg();
    if (concurrency == 2) return coil();
    return 0;
  }
  if (TypeIn(type, {9, 13, 14, 15, 16, 19, 25, 26, 28, 29, 31, 32, 34})) return reg();
  return 0;
}

// Looks the control's first address up in m_pParamList, writes the text for the control record and
// adds the matching binding to m_strComms. An address with no match still gets both, with
// parameter id 0. m_nPageIndex and m_nControlId must already be those of the control, as
// AddBinding writes them.
void CCloudAccessManage::BindControlParam(CControlBase* control, CString& text) {
  m_nLastParamId = -1;
  COMM_NODE first{}, second{};
  second.port = kNoCommPort;
  const int hasRecord = GetControlAddressRecords(control, &first, &second);
  const COMM_NODE* match = hasRecord ? FindCommNode(m_pParamList, first) : nullptr;
  if (match != nullptr) m_nLastParamId = match->paramId;
  text.Empty();
  // A matching cloud parameter wins; the inside form is used only for an unmatched non-bit address
  // 807 that the device counts as internal.
  if (match == nullptr && hasRecord && first.dataType != 0 && first.address == kInsideValueRegister &&
      IsInternalRegisterControl(control)) {
    text =
        FormatText("[\"%s\",\"%s\",\"W%d\"]", "__Inside_Param_Value__", "__Inside_Register_Value__", kInsideValueRegister);
  } else {
    text = FormatText("[%d,%d,%d]", m_nGatewayId, m_nSubOriginalId, match != nullptr ? match->paramId : 0);
  }
  AddBinding(control, 1);
}

// Takes the parameter id from m_nLastParamId, so callers set that first; -1 stands for no match
// and goes out as 0.
void CCloudAccessManage::AddBinding(CControlBase* /*control*/, int urlKind) {
  if (m_nLastParamId == -1) m_nLastParamId = 0;
  if (!m_strComms.IsEmpty()) m_strComms += ",";
  m_strComms += FormatText("{\"pageId\":%d,\"ctrlId\":%d,\"gatewayId\":%d,\"subOriginalId\":%d,\"paramId\":%d,\"url\":%d}",
                       m_nPageIndex, m_nControlId, m_nGatewayId, m_nSubOriginalId, m_nLastParamId, urlKind);
}

void CCloudAccessManage::AddMultiBinding(CControlBase* /*control*/, LPCSTR channels) {
  // With no matched channel there is no binding at all. Gateway ids are null below because each
  // channel triple carries its own.
  if (channels == nullptr || channels[0] == '\0') return;
  if (!m_strComms.IsEmpty()) m_strComms += ",";
  m_strComms += FormatText("{\"pageId\":%d,\"ctrlId\":%d,\"gatewayId\":null,\"subOriginalId\":null,\"paramId\":[",
                       m_nPageIndex, m_nControlId);
  m_strComms += channels;
  m_strComms += FormatText("],\"url\":%d}", 3);
}
