/*
 * Fills a project with sample content for tests and turns a project into a byte vector.
 * FillProject sets the device first, then the screens, the alarm and history data, the recipes and
 * printing, and last the tables shared by the whole process. The order matters: the custom print
 * record takes the project's device, and the shared-table step renames the history node made
 * earlier. SaveProject calls Save twice, once for the size and once for the bytes.
 */
#include "ProjectFixtures.h"

#include <cstring>
#include <memory>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/GifManagement.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/StartupDisplayMG.h"

namespace project_test {

namespace {

// Bound as a load binds them, so that the first save already shows what a loaded page holds.
void AddControl(CScreenBase* screen, CControlBase* control) {
  screen->AddControl(control, 1);
  control->BindAttributes();
}

// Screen i gets i + 2 controls, so the screens differ in number as well as content: screen 0 has
// controls at x 0 and 10, screen 1 at x 0, 10 and 20. The y position and the colour also use i.
void FillScreens(CProject& project, const CPaintFixtureType& controls) {
  CScreensList* screens = project.GetScreensList();
  screens->AddNewScreen();
  screens->AddNewScreen();
  for (int i = 0; i < screens->GetScreenCount(); ++i) {
    CScreenBase* screen = screens->GetScreenAt(i);
    for (int c = 0; c <= i + 1; ++c) AddControl(screen, controls.Make(screen, 10 * c, 5 * i, 40, 20, RGB(c, i, 9)));
    screen->ClearSelection(nullptr);
  }
  // Index 1 exists whatever the list held before, because two screens were added above.
  screens->SetCurrentScreen(screens->GetScreenAt(1));
  CScreenBase* cover = project.GetCloudCoverScreen();
  AddControl(cover, controls.Make(cover, 1, 2, 30, 30, RGB(1, 2, 3)));
  cover->ClearSelection(nullptr);
}

void FillAlarmsAndHistory(CProject& project) {
  auto alarm = std::make_unique<CAlarmDataNode>();
  alarm->Info().dataType = 1;
  alarm->Info().address = 100;
  alarm->SetText("Pump overload");
  project.GetAlarmDataMG()->AppendNode(std::move(alarm));
  auto item = std::make_unique<CHistoryDataNode>();
  item->Info().dataType = 1;
  item->Info().address = 200;
  item->SetName("Temperature");
  project.GetHistoryDataMG()->AppendNode(std::move(item));
  CHistoryTitleExtraMG::HisTitleExtraNode title;
  // The id is read back through the manager because item gave up its node in the move. Index 0 is
  // that node only if the list was empty before.
  title.key = static_cast<INT>(project.GetHistoryDataMG()->GetNodeAt(0)->Info().nodeId);
  title.port = 0;
  title.address = 300;
  project.GetHistoryTitleExtraMG()->AddEntry(title);
}

void FillRecipesAndPrinting(CProject& project) {
  auto* recipe = new CFormulaDataList();
  recipe->SetName("Dough");
  tagFormulaVariable variable;
  variable.address = 40;
  recipe->AppendNode(new CFormulaDataNode(variable));
  project.GetFormulaDataMG()->AddList(recipe);
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = CAutoPrintMG::kAlarmPrinterKey;
  set.baudRate = 9600;
  std::strcpy(set.title, "Alarms");
  project.GetAutoPrintMG()->SetSet(set.key, set);
  auto* event = new CCustomPrintNode(&project, project.GetDevice());
  std::strcpy(event->GetRecord().lines[0].preamble, "Batch");
  event->GetRecord().lines[0].flags = CCustomPrintNode::kHasPreamble;
  project.GetCustomPrintMG()->InsertNode(event, -1);
  project.GetCustomPrintMG()->UpdateHeaderCount();
  tagDataLinkBlock* links = project.GetDataLinkMG()->GetSettings();
  links->enable = 1;
  links->links[0].flags = tagDataLinkItem::kInUse;
  links->links[0].varType = 1;
  links->links[0].srcAddress = 10;
  links->links[0].dstAddress = 20;
}

void FillSharedTables(CProject& project) {
  CGifManagement& gifs = CGifManagement::GetInstance();
  // The library outlives any one project, so it is emptied first; a second fill in the same
  // process then starts from the same state.
  gifs.RemoveAll();
  const BYTE gif[] = {'G', 'I', 'F', '8', '9', 'a'};
  CWordArray frames;
  frames.Add(2);
  gifs.AddGif(1, "Fan", gif, sizeof(gif), frames);
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  strings.RemoveAll();
  // An entry of the table, used by the data saving table, which marks its names as it saves.
  CString name;
  strings.EncodeText(u"\x0E01\x0E02", name, FALSE);
  // Replaces the name "Temperature" with the encoded one.
  project.GetHistoryDataMG()->GetNodeAt(0)->SetName(name.GetString());
  BYTE* picture = new BYTE[5]{1, 2, 3, 4, 5};
  project.GetStartupDisplayMG()->SetImage(picture, 5);
  project.GetStartupDisplayMG()->SetMode(0);
}

}  // namespace

void FillProject(CProject& project, int deviceType, const CPaintFixtureType& controls) {
  project.ReplaceDevice(deviceType);
  project.AttachDevice();
  FillScreens(project, controls);
  FillAlarmsAndHistory(project);
  FillRecipesAndPrinting(project);
  FillSharedTables(project);
}

// A size of zero or less skips the second Save and gives an empty vector. A second call that
// reports another length also gives an empty vector, so callers have one sign of failure to check.
std::vector<BYTE> SaveProject(CProject& project) {
  const int size = project.Save(nullptr, 0);
  std::vector<BYTE> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  const int written = bytes.empty() ? 0 : project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  if (written != size) bytes.clear();
  return bytes;
}

}  // namespace project_test
