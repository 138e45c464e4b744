// The screen record and the copy of a screen.
#include <utility>
#include <vector>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Group.h"
#include "project/SaveThroughWriter.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrPermissionAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScrSystemAttributes.h"
#include "project/ScreenBase.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

// The control type and six empty list records.
constexpr std::size_t kSmallestControlRecord = 4 + 6 * 8;

template <typename List>
void MakeEmptyIfMissing(std::unique_ptr<List>& list, CScreenBase* owner) {
  if (!list) list = std::make_unique<List>(owner, 0);
}

void WriteList(CByteWriter& writer, CAttrList* list) {
  if (list) {
    list->WriteTo(writer);
    return;
  }
  writer.WriteI32(0);  // no caption, no attributes
  writer.WriteI32(0);
}

template <typename List>
std::unique_ptr<List> CloneList(const std::unique_ptr<List>& list, CScreenBase* owner) {
  return std::unique_ptr<List>(list ? static_cast<List*>(list->Clone(owner)) : nullptr);
}

}  // namespace

int CScreenBase::Load(const BYTE* data, UINT length) {
  if (!data && length) return -1;
  CByteReader reader(data, length);
  if (!ReadLists(reader) || !ReadControls(reader, data)) return -1;
  BuildZOrder();
  CGroup::FormGroups(this, m_controls, m_groups);
  return static_cast<int>(reader.Position());
}

int CScreenBase::ReadLists(CByteReader& reader) {
  MakeEmptyIfMissing(m_pHide, this);
  MakeEmptyIfMissing(m_pStyle, this);
  MakeEmptyIfMissing(m_pCustom, this);
  // The panel settings and passwords are not part of the record: a loaded page shows them
  // as a new one does (their values are the project's parameters).
  if (!m_pSystem) m_pSystem = std::make_unique<CScrSystemAttributes>(this, 1);
  if (!m_pPermission) m_pPermission = std::make_unique<CScrPermissionAttributes>(this, 1);
  if (m_pHide->ReadFrom(reader) != 1 || m_pStyle->ReadFrom(reader) != 1 || m_pCustom->ReadFrom(reader) != 1) return 0;
  return !m_pCloudCover || m_pCloudCover->ReadFrom(reader) == 1;
}

// A control type that no class makes ends the load as a failure: its record's length is
// known only to its class, so nothing after it can be found.
int CScreenBase::ReadControls(CByteReader& reader, const BYTE* record) {
  m_selection.RemoveAll();
  m_zOrder.RemoveAll();
  m_groups.DeleteAll();
  m_controls.DeleteAll();
  DWORD count = 0;
  if (!reader.ReadU32(count) || reader.BoundCount(count, kSmallestControlRecord) < count) return 0;
  for (DWORD i = 0; i < count; ++i) {
    const std::size_t position = reader.Position();
    DWORD type = 0;
    if (!reader.ReadU32(type) || !reader.Seek(position)) return 0;
    // Made without its attributes: the record brings them all, so defaults made here would
    // only be thrown away.
    CControlBase* control = ::CreateControl(static_cast<int>(type), this, 0, 0);
    if (!control) return 0;
    const int used = control->Load(record + position, static_cast<UINT>(reader.Remaining()));
    if (used <= 0 || !reader.Skip(static_cast<std::size_t>(used))) {
      delete control;
      return 0;
    }
    m_controls.AddTail(control);
  }
  return 1;
}

// Records are in creation order; "Layers" gives the drawing order. The exchange sort keeps
// what pages saved by earlier editors come back as.
void CScreenBase::BuildZOrder() {
  std::vector<CControlBase*> order;
  std::vector<int> layers;  // each control's read once: the exchanges below compare them often
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) {
    order.push_back(node->pItem);
    layers.push_back(node->pItem->GetLayers());
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      if (layers[j] < layers[i]) {
        std::swap(order[i], order[j]);
        std::swap(layers[i], layers[j]);
      }
    }
  }
  m_zOrder.RemoveAll();
  for (CControlBase* control : order) m_zOrder.AddTail(control);
}

void CScreenBase::NumberLayers() {
  int layer = 0;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) node->pItem->SetLayers(layer++);
}

int CScreenBase::Save(BYTE* out, UINT capacity) {
  return SaveThroughWriter(out, capacity, [this](CByteWriter& writer) { WriteRecord(writer); });
}

void CScreenBase::WriteRecord(CByteWriter& writer) {
  // The drawing order is stored as "Layers": numbered afresh whenever bytes are written.
  if (!writer.IsCounting()) NumberLayers();
  WriteList(writer, m_pHide.get());
  WriteList(writer, m_pStyle.get());
  WriteList(writer, m_pCustom.get());
  if (m_pCloudCover) WriteList(writer, m_pCloudCover.get());
  writer.WriteU32(static_cast<DWORD>(m_controls.GetCount()));
  for (auto* node = m_controls.GetHead(); node; node = node->pNext) node->pItem->WriteRecord(writer);
}

CScreenBase* CScreenBase::Clone() {
  auto* copy = new CScreenBase(0);
  copy->m_pHide = CloneList(m_pHide, copy);
  copy->m_pSystem = CloneList(m_pSystem, copy);
  copy->m_pStyle = CloneList(m_pStyle, copy);
  copy->m_pCustom = CloneList(m_pCustom, copy);
  copy->m_pPermission = CloneList(m_pPermission, copy);
  copy->m_pCloudCover = CloneList(m_pCloudCover, copy);
  copy->SetDevice(m_pDevice);
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem->Clone(copy, 1);
    if (!control) continue;
    control->SetSelected(0);
    control->SetMultiSelect(0);
    copy->m_controls.AddTail(control);
    copy->m_zOrder.AddTail(control);
  }
  return copy;
}
