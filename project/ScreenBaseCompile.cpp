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
  std::vector<CControlBase*> drawingOrder;
  drawingOrder.reserve(static_cast<std::size_t>(m_zOrder.GetCount()));
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) drawingOrder.push_back(node->pItem);
  return CompileFirstGeneration(out, capacity, drawingOrder);
}

// The records go straight after the head, each compiled once into the room left (the head's
// addresses follow from their sizes); from a record that does not fit on, the rest are only
// measured, and the page is not written.
int CScreenBase::CompileFirstGeneration(BYTE* out, UINT capacity, const std::vector<CControlBase*>& drawingOrder) {
  const UINT headSize = 4 + 4 * static_cast<UINT>(drawingOrder.size()) + 4;
  bool writing = out && capacity >= headSize;
  UINT position = headSize;
  BYTE* address = writing ? out + 4 : nullptr;
  // The controls lie anywhere in memory: each is asked for a few controls ahead of its turn.
  constexpr std::size_t kAhead = 48;
  for (std::size_t i = 0; i < drawingOrder.size(); ++i) {
    if (i + kAhead < drawingOrder.size()) __builtin_prefetch(drawingOrder[i + kAhead]);
    CControlBase* control = drawingOrder[i];
    int size = writing ? control->Compile(out + position, capacity - position) : control->Compile(nullptr, 0);
    // A record may answer a short room with 0 rather than its size: measuring tells which.
    if (writing && size <= 0) {
      size = control->Compile(nullptr, 0);
      writing = size <= 0;
    }
    const UINT length = size > 0 ? static_cast<UINT>(size) : 0;
    if (writing && length > capacity - position) writing = false;
    if (writing) {
      COMMON_EX::CByteWriter(address, 4).WriteU32(m_dwBlockAddress + position);
      address += 4;
    }
    position += length;
  }
  if (!out) return static_cast<int>(position);
  if (!writing) return 0;
  COMMON_EX::CByteWriter(out, 4).WriteU32(GetBackColor());
  COMMON_EX::CByteWriter(address, 4).WriteU32(0);
  return static_cast<int>(position);
}
