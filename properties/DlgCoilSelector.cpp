#include "properties/DlgCoilSelector.h"

namespace {

constexpr UINT kCoilTypeText = 8953;
constexpr UINT kCoilAddressText = 8954;

}  // namespace

void CDlgCoilSelector::FillTypeList(CComboBox& list) { AddTypeNames(list, TRUE); }

UINT CDlgCoilSelector::TypeLabelText() const { return kCoilTypeText; }

UINT CDlgCoilSelector::AddressLabelText() const { return kCoilAddressText; }
