// The page's part of the download package: the package compile through the device's
// backend, and the page block of a first-generation image.
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileAutoGroupList.h"
#include "foundation/common/ByteWriter.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"

namespace {

// Shapes reach the panel only through the page's background picture.
std::vector<CControlBase*> CompiledControls(const CScreenBase::ControlList& zOrder) {
  std::vector<CControlBase*> controls;
  for (auto* node = zOrder.GetHead(); node; node = node->pNext) {
    if (!node->pItem->IsShapeType()) controls.push_back(node->pItem);
  }
  return controls;
}

}  // namespace

// A message box pops up over everything else, so it is compiled after every other control.
int CScreenBase::CompileScreen() {
  CDeviceBase* device = m_pDevice;
  if (!device) return 0;
  CCompileAutoGroupList groups;
  device->BeginScreen(this);
  const std::vector<CControlBase*> controls = CompiledControls(m_zOrder);
  for (CControlBase* control : controls) {
    device->CollectControlComm(control);
    if (!control->IsMessageBox()) groups.AddControl(control, this);
  }
  device->CompileScreenComm(this);
  std::vector<CControlBase*> messageBoxes;
  for (CControlBase* control : controls) {
    if (control->IsMessageBox()) messageBoxes.push_back(control);
    else device->CompileControl(control);
  }
  for (CControlBase* box : messageBoxes) {
    groups.AddControl(box, this);
    device->CompileControl(box);
  }
  device->CompileScreenGroups(&groups);
  const int result = device->EndScreen(this);
  // The groups end with this compile, while the controls stay: none may keep pointing at one.
  for (CControlBase* control : controls) control->SetRuntimeLink(nullptr);
  return result;
}

int CScreenBase::CountCompileItems() {
  int count = 0;
  for (CControlBase* control : CompiledControls(m_zOrder)) {
    const int extra = control->GetExtraPartCount();
    count += extra <= 0 ? 1 : extra + 1;
  }
  return count;
}

int CScreenBase::CompileFirstGeneration(BYTE* out, UINT capacity) {
  std::vector<UINT> sizes;
  UINT recordsSize = 0;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    const int size = node->pItem->Compile(nullptr, 0);
    sizes.push_back(size > 0 ? static_cast<UINT>(size) : 0);
    recordsSize += sizes.back();
  }
  const UINT headSize = 4 + 4 * static_cast<UINT>(sizes.size()) + 4;
  const UINT total = headSize + recordsSize;
  if (!out) return static_cast<int>(total);
  if (capacity < total) return 0;

  COMMON_EX::CByteWriter head(out, headSize);
  head.WriteU32(GetBackColor());
  UINT recordOffset = headSize;
  for (UINT size : sizes) {
    head.WriteU32(m_dwBlockAddress + recordOffset);
    recordOffset += size;
  }
  head.WriteU32(0);
  UINT position = headSize;
  std::size_t index = 0;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext, ++index) {
    if (sizes[index]) node->pItem->Compile(out + position, sizes[index]);
    position += sizes[index];
  }
  return static_cast<int>(total);
}
