/*
 * Builds the editor rows that show attributes in the property grid. Creators with a single row
 * class are generated by one macro; the others are written out because they pass an extra
 * constructor argument or choose the row class from the attribute. Each new row is told its
 * creator, which CAttributeDspBase::CanShow later compares before the row is reused. Where Create
 * chooses between row classes, RowKind has to draw the same distinction, or a row of the wrong
 * class could be handed an attribute.
 */
#include "properties/AttrDspCreators.h"

#include "foundation/gui/GUIEXDC.h"
#include "project/AttributeBase.h"
#include "properties/ColorAttrDsp.h"
#include "properties/CtrlDisplayVisibleDsp.h"
#include "properties/CtrlPermissionDlgDsp.h"
#include "properties/CustomDlgDsp.h"
#include "properties/CustomShowValueDlgDsp.h"
#include "properties/FileAttrDsp.h"
#include "properties/PermissionPwdDsp.h"
#include "properties/PermissionUSBPwdDsp.h"
#include "properties/SystemConfigBoolAttrDsp.h"
#include "properties/SystemConfigEnumAttrDsp.h"
#include "properties/SystemConfigIntAttrDsp.h"
#include "properties/SystemConfigStrAttrDsp.h"
#include "properties/DoubleInputAttrDsp.h"
#include "properties/IntegerInputAttrDsp.h"
#include "properties/SelectAttrDsp.h"
#include "properties/StringInputAttrDsp.h"

namespace {

// The row remembers who made it, so that its list can recycle it for the same creator.
template <class Editor>
CAttributeDspBase* MakeRow(CAttrDspCreatorBase* creator, CAttributeBase* attribute, const CRect& rect, UINT id,
                           CWnd* parent) {
  // SetCreator has to follow construction, since it asks the creator for the row kind of the
  // attribute that the constructor stored.
  auto* editor = new Editor(attribute, rect, id, parent);
  editor->SetCreator(creator);
  return editor;
}

}  // namespace

// Defines GetInstance and Create for a creator with one row class; RowKind stays at the base's 0.
// The local static is built on the first call and keeps its address, which the pointer comparison
// in CanShow relies on.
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
TAVOLEX_BASIC_CREATOR(CAttrDspColorCreator, CColorAttrDsp)
TAVOLEX_BASIC_CREATOR(CAttrDspCustomShowValueDlgCreator, CCustomShowValueDlgDsp)
TAVOLEX_BASIC_CREATOR(CAttrDspCtrlDspVDlgCreator, CCtrlDisplayVisibleDsp)
TAVOLEX_BASIC_CREATOR(CAttrDspCtrlPermissionDlgCreator, CCtrlPermissionDlgDsp)

#undef TAVOLEX_BASIC_CREATOR

CAttrDspFileCreator* CAttrDspFileCreator::GetInstance() {
  static CAttrDspFileCreator instance;
  return &instance;
}

CAttributeDspBase* CAttrDspFileCreator::Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) {
  // MakeRow can't be used here, as it has no place for the file kind argument.
  auto* editor = new CFileAttrDsp(attribute, rect, id, parent, CFileAttrDsp::kPictureFiles);
  editor->SetCreator(this);
  return editor;
}

CAttrDspSystemConfig* CAttrDspSystemConfig::GetInstance() {
  static CAttrDspSystemConfig instance;
  return &instance;
}

CAttributeDspBase* CAttrDspSystemConfig::Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) {
  // A null attribute is looked up as type 0. The caller must be ready for a null row.
  switch (attribute ? attribute->GetType() : 0) {
    case CAttributeBase::kTypeBool: return MakeRow<CSystemConfigBoolAttrDsp>(this, attribute, rect, id, parent);
    case CAttributeBase::kTypeInt: return MakeRow<CSystemConfigIntAttrDsp>(this, attribute, rect, id, parent);
    case CAttributeBase::kTypeString: return MakeRow<CSystemConfigStrAttrDsp>(this, attribute, rect, id, parent);
    case CAttributeBase::kTypeEnum: return MakeRow<CSystemConfigEnumAttrDsp>(this, attribute, rect, id, parent);
    default: return nullptr;
  }
}

// The value type itself serves as the kind, in step with the switch in Create: a row made for
// kTypeBool is refused for a kTypeInt attribute.
int CAttrDspSystemConfig::RowKind(CAttributeBase* attribute) { return attribute ? attribute->GetType() : 0; }

CAttrDspPermissionConfig* CAttrDspPermissionConfig::GetInstance() {
  static CAttrDspPermissionConfig instance;
  return &instance;
}

CAttributeDspBase* CAttrDspPermissionConfig::Create(CAttributeBase* attribute, const CRect& rect, UINT id,
                                                    CWnd* parent) {
  // A null attribute falls through to the level password row.
  if (attribute && attribute->IsNamed(kUSBPasswordName))
    return MakeRow<CPermissionUSBPwdDsp>(this, attribute, rect, id, parent);
  return MakeRow<CPermissionPwdDsp>(this, attribute, rect, id, parent);
}

// Repeats the test made in Create: 1 for the name id 7246, 0 for any other name and for null.
// Change both together.
int CAttrDspPermissionConfig::RowKind(CAttributeBase* attribute) {
  return attribute && attribute->IsNamed(kUSBPasswordName) ? 1 : 0;
}
