#include "properties/PortTypesDspF.h"

#include <memory>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

// The port whose PLC the control talks to; a screen attribute has no port of its own.
int PortOf(CAttributeBase* attribute) {
  CControlBase* control = option_filler::ControlOf(attribute);
  return control ? control->GetCOMPort() : 0;
}

// The device of the screen that holds the control, or of the attribute's own screen.
const CDeviceBase* DeviceOf(CAttributeBase* attribute) {
  CControlBase* control = option_filler::ControlOf(attribute);
  CScreenBase* screen = control ? control->GetOwnerScreen() : attribute->GetOwnerScreen();
  return screen ? screen->GetDevice() : nullptr;
}

}  // namespace

int CPortTypesDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  const CDeviceBase* device = attribute ? DeviceOf(attribute) : nullptr;
  if (!combo || !attribute || !device) return 0;
  if (refill) {
    const int port = PortOf(attribute);
    const int count = GetTypes(*device, port, nullptr, nullptr, nullptr, nullptr, 0);
    const size_t size = count > 0 ? static_cast<size_t>(count) : 0;
    std::vector<int> codes(size), extraA(size), extraB(size);
    auto names = std::make_unique<char[][kNameSize]>(size);
    const int filled = size ? GetTypes(*device, port, codes.data(), names.get(), extraA.data(), extraB.data(), count) : 0;
    combo->ResetContent();
    for (int i = 0; i < filled && i < count; ++i) combo->AddString(names[static_cast<size_t>(i)]);
  }
  combo->SetCurSel(attribute->ToInt());
  return 0;
}
