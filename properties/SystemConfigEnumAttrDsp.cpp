/*
 * Fills a combo with the choices of one project setting and selects the entry whose index is the
 * setting's system parameter. OptionsOf finds the choices by the attribute's name, and
 * CreateEditor rebuilds the list from them on each call, so the order of the options is also the
 * meaning of the parameter. An enum attribute that differs from the parameter is brought into line
 * before the combo is filled.
 */
#include "properties/SystemConfigEnumAttrDsp.h"

#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/SystemConfigTable.h"

namespace {

constexpr UINT kScreenSaverJump = 7278;
constexpr UINT kNoJump = 7279;

// An option's position is its parameter value, so reordering a row changes what stored parameters
// mean. A 0 fills an unused place and is skipped; it belongs at the end, or the later options
// would move down by one.
struct FixedOptions {
  UINT nameId;
  UINT options[3];
};

constexpr FixedOptions kFixedOptions[] = {
    {7268, {7285, 7286, 7287}},  // "Display Comm Error"
    {7282, {7283, 7284, 7288}},  // "Startup Setting"
    {7274, {7275, 7276, 7277}},  // "Screen Display"
    {7240, {7230, 7231, 0}},     // "Screensaver brightness setting"
};

}  // namespace

CSystemConfigEnumAttrDsp::CSystemConfigEnumAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id,
                                                   CWnd* parent)
    : CSelectAttrDsp(attribute, rect, id, parent) {
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

std::vector<CString> CSystemConfigEnumAttrDsp::OptionsOf(CAttributeBase& attribute) {
  std::vector<CString> options;
  CProject* project = system_config::CurrentProject();
  LPCSTR name = attribute.GetName();
  if (!project || !name) return options;
  CLanguage& language = CLanguage::GetInstance();
  if (language.IsTextOf(name, kScreenSaverJump)) {
    // "No jump" takes index 0, so the screens start at 1: parameter 2 selects the second screen
    // the iterator gives.
    options.emplace_back(language.LoadText(kNoJump));
    if (CScreensList* screens = project->GetScreensList()) {
      screens->ResetIterator();
      while (CScreenBase* screen = screens->GetNextScreen()) options.push_back(screen->GetPageName());
    }
    return options;
  }
  for (const FixedOptions& setting : kFixedOptions) {
    if (!language.IsTextOf(name, setting.nameId)) continue;
    for (UINT option : setting.options) {
      if (option) options.emplace_back(language.LoadText(option));
    }
    break;
  }
  return options;
}

void CSystemConfigEnumAttrDsp::CreateEditor(int firstTime) {
  CSelectAttrDsp::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute || !GetCombo()) return;
  const std::vector<CString> options = OptionsOf(*m_pAttribute);
  int value = 0;
  // Options exist only when OptionsOf found a project, which is why the project is used below
  // without a null check.
  if (!options.empty()) {
    const int parameter = system_config::ParameterOf(*m_pAttribute);
    if (parameter >= 0) value = system_config::CurrentProject()->GetSystemParameter(parameter);
  }
  m_bNotificationsEnabled = 0;
  // The parameter is what the panel uses; the attribute follows it. Without a project there
  // is no parameter to follow, and the stored value stays.
  if (!options.empty() && m_pAttribute->GetType() == CAttributeBase::kTypeEnum && m_pAttribute->ToInt() != value)
    m_pAttribute->SetInt(value);
  CComboBox* combo = GetCombo();
  combo->ResetContent();
  for (const CString& option : options) combo->AddString(option);
  // A parameter past the end selects nothing in the freshly filled combo: with three options, 3
  // leaves it without a choice.
  if (value < static_cast<int>(options.size())) combo->SetCurSel(value);
  m_bNotificationsEnabled = 1;
}
