#include "properties/PictureEditorBindings.h"

#include "foundation/common/Language.h"
#include "platform/win/WinTypes.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "properties/AttrDspCreators.h"

namespace {

// Colours are integers holding a COLORREF.
constexpr UINT kColourNames[] = {
    7051,  // "Line Color"
    7059,  // "Fore Color"
    7060,  // "Back color"
    7062,  // "Transparent Color"
    7253,  // "Back Color" of a screen
    7509,  // "Up Limit Color"
    7510,  // "Dn Limit Color"
    7519,  // "Progress Display Color"
    7581,  // "OFF Text Color"
    7582,  // "OFF Border Color"
    7583,  // "OFF Fill Color"
    7584,  // "ON Text Color"
    7585,  // "ON Border Color"
    7586,  // "ON Fill Color"
    7759,  // "Valid Color" of the alarm bar and list
    7760,  // "Confirm Color"
    7761,  // "Removed Color"
    7763,  // "Time Color"
    7781,  // "ID Color" of the alarm list
    7782,  // "Scroll Block Color"
    7853,  // "Time Color"
    7864,  // "Title Color" of the history list
    7903,  // "BackColor"
    7985,  // "Up Limit Color"
    7987,  // "Dn Limit Color"
    8803,  // "ForeColor ON", the older name of "ON Text Color"
};

// Picture files are texts holding a full path.
constexpr UINT kPictureNames[] = {
    7254,  // "Back Image" of a screen
    7380,  // "OFF Picture"
    7382,  // "ON Picture"
    7431, 7546, 7651, 7701, 7751, 7852, 7922, 7955,  // "Back Image"
    7460, 7567,  // "Picture"
    7923,  // "Fore Image"
    7924,  // "Pointer Image"
};

// An attribute's name is the interned copy that the string tables' texts share: the names
// compare by pointer, which keeps this off the load's path (every number and text attribute
// of every control of a project passes here).
template <std::size_t N>
bool NamedAsOneOf(LPCSTR internedName, const UINT (&ids)[N]) {
  CLanguage& language = CLanguage::GetInstance();
  for (UINT id : ids) {
    if (language.IsSharedTextOf(internedName, id)) return true;
  }
  return false;
}

}  // namespace

void BindPictureEditor(CAttributeBase* attribute) {
  if (!attribute || !attribute->GetName()) return;
  const int type = attribute->GetType();
  if (type == CAttributeBase::kTypeInt && NamedAsOneOf(attribute->GetName(), kColourNames))
    attribute->SetEditorCreator(CAttrDspColorCreator::GetInstance());
  else if (type == CAttributeBase::kTypeString && NamedAsOneOf(attribute->GetName(), kPictureNames))
    attribute->SetEditorCreator(CAttrDspFileCreator::GetInstance());
}

void BindPictureEditors(CAttrList* group) {
  if (!group) return;
  const int count = group->GetCount();
  for (int i = 0; i < count; ++i) BindPictureEditor(group->GetAttributeAt(i));
}
