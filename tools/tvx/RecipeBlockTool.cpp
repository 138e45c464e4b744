/*
 * Loads a project, lets its recipe table add the block to one page, and writes the result to a
 * second path. The page's selection links the steps: it is cleared first, holds the added controls
 * afterwards, and is what the undo step, the count and the printed list are taken from. The recipe
 * table works on its current recipe, so that index is set before the controls are added. The
 * loaded project is a local object that the application points to, and it is detached before it
 * goes out of scope.
 */
#include "tools/tvx/RecipeBlockTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "devices/plc/PLCBase.h"
#include "editor/TavolexAppState.h"
#include "platform/win/String.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/RenderScreen.h"

namespace {

constexpr char kUsage[] = "usage: tvx recipe-block IN.RVLM OUT.RVLM --screen N [--recipe I] [--png OUT.png]\n";
constexpr int kTextType = 6;
constexpr int kBitButtonType = 8;

struct tagArguments {
  const char* in = nullptr;
  const char* out = nullptr;
  // -1 marks a page that was not given; ParseArguments refuses it at the end, which makes --screen
  // mandatory while the recipe falls back to 0.
  long screen = -1;
  long recipe = 0;
  const char* png = nullptr;
};

bool ReadIndex(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  // Empty text needs its own test, since strtol leaves `end` on the terminator there as it does
  // after a good number. "12x" fails on the x.
  return *text && !*end && value >= 0;
}

bool ParseArguments(int argc, char** argv, tagArguments& arguments) {
  // Four is the least that can work: two paths, --screen and its number.
  if (argc < 4) return false;
  arguments.in = argv[0];
  arguments.out = argv[1];
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const char* value = argv[i + 1];
    if (std::strcmp(argv[i], "--screen") == 0) {
      if (!ReadIndex(value, arguments.screen)) return false;
    } else if (std::strcmp(argv[i], "--recipe") == 0) {
      if (!ReadIndex(value, arguments.recipe)) return false;
    } else if (std::strcmp(argv[i], "--png") == 0) {
      arguments.png = value;
    } else {
      return false;
    }
  }
  return arguments.screen >= 0;
}

// "$B16144", "D100": the type's name on the control's port and the address.
CString AddressText(CProject& project, CControlBase* control) {
  CString name;
  CString text;
  const CPLCBase* plc = project.GetPortPLC(control->GetCOMPort());
  // Only the bit button is addressed by coil; other types that get here are shown by their
  // register. Without a PLC on the port the name stays empty and the address is printed alone.
  if (control->GetType() == kBitButtonType) {
    if (plc) plc->GetCoilTypeName(control->GetCoilType(), name);
    text.Format("%s%d", name.GetString(), control->GetCoilAddr());
  } else {
    if (plc) plc->GetRegisterTypeName(control->GetRegisterType(), name);
    text.Format("%s%d", name.GetString(), control->GetRegisterAddr());
  }
  return text;
}

void PrintBlock(CProject& project, CScreenBase& screen) {
  for (auto* node = screen.GetSelection().GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    std::printf("  control %d type %d at %d,%d size %dx%d", control->GetID(), control->GetType(), control->GetX(),
                control->GetY(), control->GetWidth(), control->GetHeight());
    // A text control's line ends with its text instead of an address, so the port and PLC lookups
    // below are skipped for it.
    if (control->GetType() == kTextType) {
      LPCSTR text = control->GetText();
      std::printf(" \"%s\"\n", text ? text : "");
      continue;
    }
    std::printf(" port %d station %d %s\n", control->GetCOMPort(), control->GetPLCStation(),
                AddressText(project, control).GetString());
  }
}

// Page and recipe are both looked up before anything is changed, and OUT is written last, so a
// failed lookup leaves no output behind.
int PlaceBlock(const tagArguments& arguments, CProject& project) {
  CScreensList* screens = project.GetScreensList();
  CScreenBase* screen = screens ? screens->GetScreenAt(static_cast<int>(arguments.screen)) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "tvx: no screen %ld\n", arguments.screen);
    return 1;
  }
  CFormulaDataMG* table = project.GetFormulaDataMG();
  CFormulaDataList* list = table ? table->GetListAt(static_cast<int>(arguments.recipe)) : nullptr;
  if (!list) {
    std::fprintf(stderr, "tvx: no recipe %ld\n", arguments.recipe);
    return 1;
  }
  // AddControlsForCurrentList takes only the page; this index is how it learns which recipe is
  // meant.
  table->SetCurrentIndex(static_cast<int>(arguments.recipe));
  COperateCtrl undo;
  undo.SetScreen(screen);
  // Controls already selected would otherwise be recorded and listed as part of the block.
  screen->ClearSelection(nullptr);
  if (!table->AddControlsForCurrentList(screen)) {
    std::fprintf(stderr, "tvx: recipe \"%s\" has no chosen variable: nothing placed\n", list->GetName());
    return 1;
  }
  // Has to follow the adding, because it records whatever is selected at this moment.
  undo.RecordAddSelected();
  std::printf("recipe \"%s\": base word %u, words per recipe %u, first status bit %u, %u rows from %u\n", list->GetName(),
              list->GetBaseWord(), list->GetWordsPerRecipe(), list->GetFirstStatusBit(), list->GetShownCount(),
              list->GetShownStart());
  std::printf("%d controls added:\n", screen->GetSelection().GetCount());
  PrintBlock(project, *screen);
  // Drawing comes before saving: when the picture fails, the command ends with 1 and OUT is not
  // written.
  if (arguments.png && DrawPage(*screen, arguments.png) != 0) return 1;
  const Bytes saved = SaveAsTheEditorLeavesIt(project);
  return WriteProject(arguments.out, saved) ? 0 : 1;
}

}  // namespace

int RunRecipeBlock(int argc, char** argv) {
  tagArguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    std::fprintf(stderr, kUsage);
    return 2;
  }
  // The editor's defaults have to be in place before the project is loaded and the block's new
  // controls are made.
  PrepareForNewControls();
  CProject project;
  Bytes bytes;
  if (!Load(arguments.in, project, bytes)) return 1;
  const int status = PlaceBlock(arguments, project);
  // `project` is destroyed on return, so the application must let go of it first. The early return
  // above needs no such step, as a refused project is not the current one.
  theApp.SetCurrentProject(nullptr);
  return status;
}
