/*
 * Finds a light's two texts under either generation of names and sets which base attributes the
 * grid shows.
 */
#include "controls/LightNames.h"

#include "controls/ControlParts.h"
#include "project/ControlBase.h"

namespace light_names {

// Both references are overwritten with the lookup results, so earlier pointers in them are lost.
// Each text must keep its own pair of new and old names; mixing the pairs would swap the ON and
// OFF texts of older projects.
void FindTexts(CAttrList* display, CAttributeBase*& offText, CAttributeBase*& onText) {
  onText = control_parts::FindRenamed(display, kOnTextName, kOldOnTextName);
  offText = control_parts::FindRenamed(display, kOffTextName, kOldOffTextName);
}

// Lights show one coil; the register they carry unused is left out of the grid.
void SetLightGridFlags(CControlBase* control) {
  control_parts::SetShown(control,
                          {&CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
                           &CControlBase::ShowForeColor, &CControlBase::ShowBackColor, &CControlBase::ShowTransparent,
                           &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle,
                           &CControlBase::ShowReservedStation, &CControlBase::ShowRegister,
                           &CControlBase::ShowRegisterAddr},
                          0);
  // Set explicitly, so the result does not depend on earlier flags. The two lists share no member,
  // so their order does not matter.
  control_parts::SetShown(control, {&CControlBase::ShowCOMPort, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
                          1);
}

}  // namespace light_names
