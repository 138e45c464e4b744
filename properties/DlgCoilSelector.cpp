/*
 * Turns the register picker into a coil picker by replacing its type list, labels and first
 * addresses.
 */
#include "properties/DlgCoilSelector.h"

#include "devices/plc/PLCBase.h"

namespace {

constexpr UINT kCoilTypeText = 8953;
constexpr UINT kCoilAddressText = 8954;

}  // namespace

void CDlgCoilSelector::FillTypeList(CComboBox& list) { AddTypeNames(list, TRUE); }

UINT CDlgCoilSelector::TypeLabelText() const { return kCoilTypeText; }

UINT CDlgCoilSelector::AddressLabelText() const { return kCoilAddressText; }

int CDlgCoilSelector::FirstAddress(int type) const {
  // Without a PLC model, or for a type past the model's own coil types, addresses start at 0.
  return m_plc != nullptr && type < m_plc->GetCoilTypeCount() ? m_plc->FirstCoilAddress(type, 0) : 0;
}
