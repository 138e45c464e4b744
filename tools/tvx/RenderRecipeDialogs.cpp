/*
 * Draws four recipe dialogs to PNG files, each over a fresh sample project holding a single
 * recipe. The project class builds the recipe in its constructor: three variables first, then a
 * row count of four, then the values, and last it hands the list to the project's formula data
 * manager. Each function then points its dialog at that manager or at one node, and returns what
 * RenderModal reports.
 */
#include "tools/tvx/RenderRecipeDialogs.h"

#include <cstring>
#include <iterator>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/dialogs/DlgFormulaCtrls.h"
#include "datafeatures/dialogs/DlgFormulaDataNodeEdit.h"
#include "datafeatures/dialogs/DlgFormulaParam.h"
#include "datafeatures/dialogs/DlgFormulaVariable.h"
#include "project/Project.h"
#include "project/ScreensList.h"
#include "tools/tvx/ShownProject.h"

namespace {

// FX2N's register D and coil M.
constexpr DWORD kRecipeRegisterD = 0;
constexpr DWORD kRecipeCoilM = 5;

tagFormulaVariable SampleVariable(LPCSTR name, DWORD dataType, DWORD addressType, DWORD address, double value) {
  tagFormulaVariable record;
  // Copies at most one character less than the field holds, so a longer name is cut and the last
  // byte is left as the record was initialised.
  std::strncpy(record.name, name, sizeof record.name - 1);
  record.station = 1;
  record.dataType = dataType;
  record.addressType = addressType;
  record.address = address;
  // A bit gets one integer place, other types five. Only a float gets decimals, two of them, which
  // is enough to show Water's 0.35 in full.
  record.integerPlaces = dataType == kFormulaBit ? 1 : 5;
  record.decimalPlaces = dataType == kFormulaFloat ? 2 : 0;
  record.defaultValue = value;
  return record;
}

// One recipe, "Bread", of three variables and four rows, its first screen being edited.
class CRecipeProject : public CShownProject {
 public:
  CRecipeProject() {
    CProject& project = Get();
    project.SetActiveScreen(project.GetScreensList()->GetFirstScreen());
    auto recipe = new CFormulaDataList();
    recipe->SetName("Bread");
    recipe->AppendNode(new CFormulaDataNode(SampleVariable("Flour", kFormulaUnsignedWord, kRecipeRegisterD, 100, 500)));
    recipe->AppendNode(new CFormulaDataNode(SampleVariable("Water", kFormulaFloat, kRecipeRegisterD, 102, 0.35)));
    recipe->AppendNode(new CFormulaDataNode(SampleVariable("Salted", kFormulaBit, kRecipeCoilM, 10, 1)));
    recipe->GetNodeAt(0)->GetRecord().color = RGB(255, 200, 0);
    recipe->GetNodeAt(1)->GetRecord().color = RGB(0, 160, 255);
    recipe->SetRecipeCount(4);
    // Row by row in the order the variables were appended: Flour, Water, Salted. Three variables
    // times four recipes give twelve values, so index 3 (650) is Flour in the second recipe. A
    // change to the variables or to the recipe count needs this table changed with it.
    const double values[] = {500, 0.35, 1, 650, 0.4, 0, 420, 0.32, 1, 700, 0.45, 0};
    for (UINT i = 0; i < std::size(values); ++i) recipe->SetValue(i, values[i]);
    project.GetFormulaDataMG()->AddList(recipe);
  }

  // Takes the first list, which is the one the constructor added as long as the sample project
  // brings no recipe of its own.
  CFormulaDataList& Recipe() { return *Get().GetFormulaDataMG()->GetListAt(0); }
};

}  // namespace

// The recipe's second variable, a Float, being edited.
bool RenderRecipeVariable(const std::string& png) {
  // Declared before the dialog so that it is destroyed after it: the dialog is given a node that
  // belongs to this project's recipe.
  CRecipeProject project;
  CDlgFormulaDataNodeEdit dialog(project.Recipe().GetNodeAt(1));
  return RenderModal(dialog, png);
}

// The variables page on the recipe.
bool RenderRecipeVariables(const std::string& png) {
  CRecipeProject project;
  CDlgFormulaVariable dialog(project.Get().GetFormulaDataMG());
  return RenderModal(dialog, png);
}

// The parameters page: the recipe's four rows of values.
bool RenderRecipeParams(const std::string& png) {
  CRecipeProject project;
  CDlgFormulaParam dialog(project.Get().GetFormulaDataMG());
  return RenderModal(dialog, png);
}

// The controls page: the first and second variables chosen, recipes 1 to 4.
bool RenderRecipeControls(const std::string& png) {
  CRecipeProject project;
  CFormulaDataList& recipe = project.Recipe();
  // The ids are read back from the records, so the choice follows the nodes whatever ids they
  // carry.
  recipe.SetChosenIds({recipe.GetNodeAt(0)->GetRecord().id, recipe.GetNodeAt(1)->GetRecord().id});
  recipe.SetShownRange(1, 4);
  CDlgFormulaCtrls dialog(project.Get().GetFormulaDataMG());
  return RenderModal(dialog, png);
}
