// What the light and the simple light name alike: the status, the two texts (whose old
// names crossed over: the text once named "OFF Text" is the ON text) and the text colours,
// and the grid flags both set on the base attributes.
#pragma once

#include "platform/win/WinTypes.h"

class CAttrList;
class CAttributeBase;
class CControlBase;

namespace light_names {

constexpr UINT kDisplayStatusName = 8800;
constexpr UINT kOffTextColorName = 7581;
constexpr UINT kOnTextColorName = 7584;
constexpr UINT kOffTextName = 7587;
constexpr UINT kOnTextName = 7591;
constexpr UINT kOldOffTextName = 7594;
constexpr UINT kOldOnTextName = 7595;

// The two texts under today's names or the old ones, renamed to today's.
void FindTexts(CAttrList* display, CAttributeBase*& offText, CAttributeBase*& onText);
void SetLightGridFlags(CControlBase* control);

}  // namespace light_names
