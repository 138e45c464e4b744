#include "properties/AttrDspCreators.h"

#include "foundation/gui/GUIEXDC.h"
#include "properties/CustomDlgDsp.h"
#include "properties/DoubleInputAttrDsp.h"
#include "properties/IntegerInputAttrDsp.h"
#include "properties/SelectAttrDsp.h"
#include "properties/StringInputAttrDsp.h"

namespace {

// The row remembers who made it, so that its list can recycle it for the same creator.
template <class Editor>
CAttributeDspBase* MakeRow(CAttrDspCreatorBase* creator, CAttributeBase* attribute, const CRect& rect, UINT id,
                           CWnd* parent) {
  auto* editor = new Editor(attribute, rect, id, parent);
  editor->SetCreator(creator);
  return editor;
}

}  // namespace

#define TAVOLEX_BASIC_CREATOR(Creator, Editor)                                                              \
  Creator* Creator::GetInstance() {                                                                         \
    static Creator instance;                                                                                \
    return &instance;                                                                                       \
  }                                                                                                         \
  CAttributeDspBase* Creator::Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) { \
    return MakeRow<Editor>(this, attribute, rect, id, parent);                                              \
  }

TAVOLEX_BASIC_CREATOR(CAttrDspStringCreator, CStringInputAttrDsp)
TAVOLEX_BASIC_CREATOR(CAttrDspIntegerCreator, CIntegerInputAttrDsp)
TAVOLEX_BASIC_CREATOR(CAttrDspDoubleCreator, CDoubleInputAttrDsp)
TAVOLEX_BASIC_CREATOR(CAttrDspSelectCreator, CSelectAttrDsp)
TAVOLEX_BASIC_CREATOR(CAttrDspCustomDlgCreator, CCustomDlgDsp)

#undef TAVOLEX_BASIC_CREATOR
