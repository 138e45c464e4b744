#include "tools/tvx/RenderProps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/AttributesSetView.h"
#include "editor/DlgAttributesSet.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/MNEXList.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/win/Display.h"
#include "platform/win/SystemTime.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/Render.h"
#include "platform/ui/Window.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/AttributeDspBase.h"
#include "properties/DspAttrList.h"
#include "properties/DspControl.h"
#include "properties/DspMultiControls.h"
#include "properties/DspPage.h"
#include "properties/DspScrAttrList.h"
#include "properties/DspScreen.h"
#include "simulation/QuickSave.h"
#include "tools/tvx/LiveWindow.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/ShownProject.h"
#include "tools/tvx/TextFit.h"
#include "foundation/common/Language.h"

namespace {

constexpr char kUsage[] =
    "usage: tvx render-props IN.RVLM --screen N [--control ID[,ID...]] [--lang en|zh] [--expand] "
    "OUT.png | --each-type DIR | --show [--save OUT.RVLM] | --pane OUT.png\n";
constexpr UINT kPaneWidthParam = 128;
constexpr UINT kPageId = 100;
constexpr int kWindowHeight = 760;
constexpr ULONGLONG kPaneWaitMilliseconds = 5000;

struct Options {
  const char* input = nullptr;
  long screen = -1;
  std::vector<int> controls;
  const char* lang = "en";
  bool expand = false;
  const char* png = nullptr;
  const char* eachType = nullptr;
  bool show = false;
  bool pane = false;
  const char* save = nullptr;
};

bool ParseIds(const char* text, std::vector<int>& ids) {
  std::string rest = text;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string one = rest.substr(0, comma);
    char* end = nullptr;
    const long id = std::strtol(one.c_str(), &end, 10);
    if (one.empty() || *end) return false;
    ids.push_back(static_cast<int>(id));
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  return !ids.empty();
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    char* end = nullptr;
    if (arg == "--screen" && hasValue) {
      options.screen = std::strtol(argv[++i], &end, 10);
      if (*end || options.screen < 0) return false;
    } else if (arg == "--control" && hasValue) {
      if (!ParseIds(argv[++i], options.controls)) return false;
    } else if (arg == "--lang" && hasValue) {
      options.lang = argv[++i];
      if (std::strcmp(options.lang, "en") != 0 && std::strcmp(options.lang, "zh") != 0) return false;
    } else if (arg == "--expand") {
      options.expand = true;
    } else if (arg == "--each-type" && hasValue) {
      options.eachType = argv[++i];
    } else if (arg == "--show") {
      options.show = true;
    } else if (arg == "--pane") {
      options.pane = true;
    } else if (arg == "--save" && hasValue) {
      options.save = argv[++i];
    } else if (!options.input) {
      options.input = argv[i];
    } else if (!options.png) {
      options.png = argv[i];
    } else {
      return false;
    }
  }
  const int outputs = (options.png ? 1 : 0) + (options.eachType ? 1 : 0) + (options.show ? 1 : 0);
  return options.input && options.screen >= 0 && outputs == 1 && (!options.save || options.show) &&
         (!options.pane || options.png);
}

// The row that holds the window (the value field a person types into or chooses in), if any.
CAttributeDspBase* RowHolding(HWND window) {
  for (HWND at = window; at; at = ::GetParent(at))
    if (auto* row = dynamic_cast<CAttributeDspBase*>(CWnd::FromHandlePermanent(at))) return row;
  return nullptr;
}

void PrintRow(CAttributeDspBase& row);

// A plain window standing in for the attribute pane; it tells each edit the page reports
// ("changed KIND", followed by the row being edited as it shows now), so that whoever drives
// the page knows when an edit has arrived and what it made of it.
class CPaneWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UWM_ATTR_CHANGED) {
      std::printf("changed %ld\n", static_cast<long>(wParam));
      if (CAttributeDspBase* row = RowHolding(::GetFocus())) PrintRow(*row);
      std::fflush(stdout);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  BOOL Make(int width, bool visible) {
    const DWORD style = visible ? WS_OVERLAPPEDWINDOW | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    if (!CreateEx(0, nullptr, "Tavolex", style, 40, 40, width, kWindowHeight, nullptr, nullptr)) return FALSE;
    // The page gets the whole width: the frame grows by its borders.
    CRect client;
    GetClientRect(&client);
    CRect frame;
    GetWindowRect(&frame);
    MoveWindow(frame.left, frame.top, 2 * width - client.Width(), frame.Height(), FALSE);
    return TRUE;
  }
};

void PumpUntilIdle() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Opens every collapsed list for the picture; returns the child ids of the ones it opened.
std::vector<int> ExpandAll(CDspPage& page) {
  std::vector<int> opened;
  for (int i = 0; i < page.GetListCount(); ++i) {
    CDspAttrList* list = page.GetList(i);
    if (!list || !list->IsCollapsed()) continue;
    opened.push_back(list->GetDlgCtrlID());
    list->SendMessage(WM_COMMAND, CDspAttrList::kCollapseButtonId, 0);
  }
  return opened;
}

// Stores them as collapsed again, so that the profile keeps the user's own choice; works
// whether the lists' windows still exist or not.
void Restore(const std::vector<int>& opened) {
  for (const int id : opened) {
    if (id >= static_cast<int>(CDspScrAttrList::kFirstListId))
      QuickSaveSetInt300(id - static_cast<int>(CDspScrAttrList::kFirstListId), 1);
    else
      QuickSaveSetInt200(id - static_cast<int>(CDspAttrList::kFirstRowId), 1);
  }
}

class CPropsSession {
 public:
  CPropsSession(CScreenBase& screen, int width) : m_screen(screen), m_width(width) {}

  // The page for the given controls (the screen's page without any); null when one is missing.
  CDspPage* Build(CWnd& pane, const std::vector<int>& ids) {
    m_selection.RemoveAll();
    for (int id : ids) {
      CControlBase* control = m_screen.FindControlById(id);
      if (!control) {
        std::fprintf(stderr, "tvx: no control %d on the screen\n", id);
        return nullptr;
      }
      m_selection.AddTail(control);
    }
    const CRect place(0, 0, m_width, 0);
    m_page.reset();
    if (ids.empty()) {
      m_page = std::make_unique<CDspScreen>(&m_screen, place, kPageId, &pane);
    } else if (ids.size() == 1) {
      m_page = std::make_unique<CDspControl>(m_selection.GetHead()->pItem, place, kPageId, &pane);
    } else {
      m_page = std::make_unique<CDspMultiControls>(&m_selection, place, kPageId, &pane);
    }
    m_page->ShowWindow(SW_SHOW);
    return m_page.get();
  }

  ~CPropsSession() {
    m_page.reset();
    m_selection.RemoveAll();
  }
  CPropsSession(const CPropsSession&) = delete;
  CPropsSession& operator=(const CPropsSession&) = delete;

 private:
  CScreenBase& m_screen;
  int m_width;
  COMMON_EX::CMNEXList<CControlBase> m_selection;
  std::unique_ptr<CDspPage> m_page;
};

bool Picture(CWnd& pane, CDspPage& page, bool expand, const std::string& png) {
  const std::vector<int> opened = expand ? ExpandAll(page) : std::vector<int>{};
  CRect area;
  page.GetWindowRect(&area);
  CRect frame;
  pane.GetWindowRect(&frame);
  pane.MoveWindow(frame.left, frame.top, frame.Width(), std::max(area.Height(), 1), FALSE);
  PumpUntilIdle();
  const bool drawn = platform::ui::RenderWindowToPng(pane.GetSafeHwnd(), png);
  Restore(opened);
  if (!drawn) std::fprintf(stderr, "tvx: cannot write %s\n", png.c_str());
  return drawn;
}

void PrintPlace(const char* what, const char* name, HWND window, const char* shows = nullptr) {
  CRect place;
  ::GetWindowRect(window, &place);
  std::printf("%s %s at=%ld,%ld,%ld,%ld", what, name, static_cast<long>(place.left), static_cast<long>(place.top),
              static_cast<long>(place.right), static_cast<long>(place.bottom));
  if (shows) std::printf(" shows=%s", shows);
  std::printf("\n");
}

// "row NAME at=L,T,R,B shows=TEXT": where the row's value field is on the screen and what it
// shows, and for a list the height of its entries.
void PrintRow(CAttributeDspBase& row) {
  HWND value = ::GetDlgItem(row.GetSafeHwnd(), 2);
  if (!value) value = ::GetDlgItem(row.GetSafeHwnd(), 3);
  if (!value || !row.GetAttribute() || !row.GetAttribute()->GetName()) return;
  const char* name = row.GetAttribute()->GetName();
  PrintPlace("row", name, value, row.GetShownValue().GetString());
  const LRESULT item = ::SendMessageA(value, CB_GETITEMHEIGHT, 0, 0);
  if (item > 0 && ::SendMessageA(value, CB_GETCOUNT, 0, 0) > 0) std::printf("list %s item=%ld\n", name, static_cast<long>(item));
}

// Where a person (or a test driving the display) finds each value field and what it shows.
void PrintPlaces(CWnd& pane, CDspPage& page) {
  PrintPlace("shown", "pane", pane.GetSafeHwnd());
  for (int i = 0; i < page.GetListCount(); ++i) {
    CDspAttrList* list = page.GetList(i);
    if (!list || !list->IsWindowVisible()) continue;
    for (int r = 0; r < list->GetRowCount(); ++r) {
      CAttributeDspBase* row = list->GetRow(r);
      if (row && row->IsWindowVisible()) PrintRow(*row);
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
}

int EachType(CPropsSession& session, CWnd& pane, CScreenBase& screen, const Options& options) {
  std::map<int, int> firstOfType;
  for (auto* node = screen.GetControls().GetHead(); node; node = node->pNext) {
    if (node->pItem) firstOfType.emplace(node->pItem->GetType(), node->pItem->GetID());
  }
  for (const auto& [type, id] : firstOfType) {
    CDspPage* page = session.Build(pane, {id});
    if (!page) return 1;
    char name[32];
    std::snprintf(name, sizeof name, "/type-%02d.png", type);
    if (!Picture(pane, *page, options.expand, std::string(options.eachType) + name)) return 1;
  }
  return 0;
}

// The attribute pane's bar as the editor shows it on the right of its frame, with the
// controls selected on the screen: the object list, the page cut at the pane's bottom, the
// splitter strip.
int RenderPane(CScreenBase& screen, const Options& options) {
  screen.ClearSelection(nullptr);
  for (const int id : options.controls) {
    CControlBase* control = screen.FindControlById(id);
    if (!control) {
      std::fprintf(stderr, "tvx: no control %d on the screen\n", id);
      return 1;
    }
    screen.SelectControl(control);
  }
  const int width = CParametersBase::GetInstance().GetUIParam(CDlgAttributesSet::kWidthMetric);
  auto* host = new CFrameWnd;
  if (!host->Create(nullptr, "Tavolex", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, kWindowHeight))) {
    delete host;
    return 1;
  }
  int status = 1;
  {
    CDlgAttributesSet bar;
    if (bar.CreateBar(host)) {
      host->RecalcLayout();
      theApp.SetActiveScreen(&screen);
      bar.SendMessage(UWM_REFRESH_PANES, 0, 0);
      // The pane rebuilds on its timer's first tick.
      const ULONGLONG start = GetTickCount64();
      MSG message{};
      while ((bar.GetPane()->GetRebuildCount() == 0 || bar.GetPane()->IsRebuildPending()) &&
             GetTickCount64() - start < kPaneWaitMilliseconds) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        else Sleep(1);
      }
      PumpUntilIdle();
      status = platform::ui::RenderWindowToPng(bar.GetSafeHwnd(), options.png) ? 0 : 1;
      if (status) std::fprintf(stderr, "tvx: cannot write %s\n", options.png);
      theApp.SetActiveScreen(nullptr);
    }
    // The pages go while the screen they show is still there.
    bar.GetPane()->SendMessage(UWM_RESET_ATTR_PANE, 0, 0);
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
  }
  host->DestroyWindow();
  return status;
}

int Run(CProject& project, const Options& options) {
  CScreensList* screens = project.GetScreensList();
  CScreenBase* screen = screens ? screens->GetScreenAt(static_cast<int>(options.screen)) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "tvx: no screen %ld\n", options.screen);
    return 1;
  }
  if (options.pane) return RenderPane(*screen, options);
  const int width = CParametersBase::GetInstance().GetUIParam(kPaneWidthParam);
  CPaneWindow pane;
  if (!pane.Make(width, options.show)) return 1;
  int status = 0;
  {
    CPropsSession session(*screen, width);
    if (options.eachType) {
      status = EachType(session, pane, *screen, options);
    } else if (CDspPage* page = session.Build(pane, options.controls); !page) {
      status = 1;
    } else if (options.show) {
      const std::vector<int> opened = options.expand ? ExpandAll(*page) : std::vector<int>{};
      PumpUntilIdle();
      PrintPlaces(pane, *page);
      RunUntilClosed(pane.GetSafeHwnd(), true);
      Restore(opened);
      std::printf("closed\n");
    } else {
      status = Picture(pane, *page, options.expand, options.png) ? 0 : 1;
    }
  }
  if (pane.GetSafeHwnd()) pane.DestroyWindow();
  return status;
}

}  // namespace

namespace {

// The sample on the model of the longest name, its first port at the fastest baud rate: the
// screen's page shows the longest values its rows usually hold.
constexpr int kSampleModel = CShownProject::kLongestNamedPanelType;
constexpr int kSamplePlc = 2001;
constexpr int kMostTicksPerRebuild = 2 * CAttributesSetView::kTicksPerRebuild;

// The pane's page for the screen's selection as the pane's timer builds it, ticked at once.
void ShowSelection(CDlgAttributesSet& bar, CScreenBase& screen) {
  CAttributesSetView* pane = bar.GetPane();
  const int before = pane->GetRebuildCount();
  theApp.SetActiveScreen(&screen);
  bar.SendMessage(UWM_REFRESH_PANES, 0, 0);
  for (int tick = 0; tick < kMostTicksPerRebuild && (pane->GetRebuildCount() == before || pane->IsRebuildPending()); ++tick)
    pane->SendMessage(WM_TIMER, CAttributesSetView::kRebuildTimer, 0);
  PumpUntilIdle();
}

bool DrawSelection(CDlgAttributesSet& bar, CScreenBase& screen, const std::string& what, const std::string& png) {
  ShowSelection(bar, screen);
  SetCutTextContext(what);
  const bool drawn = platform::ui::RenderWindowToPng(bar.GetSafeHwnd(), png);
  SetCutTextContext("");
  return drawn;
}

// Each page of the sample project's first screen, of each control type alone and of two
// controls of different types together.
bool DrawEveryPage(CDlgAttributesSet& bar, CProject& project, const std::string& png) {
  CScreensList* screens = project.GetScreensList();
  CScreenBase* first = screens ? screens->GetScreenAt(0) : nullptr;
  if (!first) return false;
  first->ClearSelection(nullptr);
  if (!DrawSelection(bar, *first, "screen", png)) return false;
  std::map<int, CControlBase*> firstOfType;
  std::map<int, CScreenBase*> screenOfType;
  for (int index = 0; index < screens->GetScreenCount(); ++index) {
    CScreenBase* screen = screens->GetScreenAt(index);
    for (auto* node = screen->GetControls().GetHead(); node; node = node->pNext) {
      if (!node->pItem || firstOfType.count(node->pItem->GetType())) continue;
      firstOfType[node->pItem->GetType()] = node->pItem;
      screenOfType[node->pItem->GetType()] = screen;
    }
  }
  bool drawn = true;
  for (const auto& [type, control] : firstOfType) {
    CScreenBase& screen = *screenOfType[type];
    screen.ClearSelection(nullptr);
    screen.SelectControl(control);
    CString name;
    GetControlTypeName(type, name);
    drawn = DrawSelection(bar, screen, std::string("page ") + name.GetString(), png) && drawn;
    screen.ClearSelection(nullptr);
  }
  CControlBase* one = first->GetControls().GetHead() ? first->GetControls().GetHead()->pItem : nullptr;
  CControlBase* two = one && first->GetControls().GetHead()->pNext ? first->GetControls().GetHead()->pNext->pItem : nullptr;
  if (one && two) {
    first->SelectControl(one);
    first->SelectControl(two);
    drawn = DrawSelection(bar, *first, "page several", png) && drawn;
    first->ClearSelection(nullptr);
  }
  return drawn;
}

}  // namespace

// The attribute pane at its default width beside a frame, on the pages of the sample project.
bool RenderAttributePanes(const std::string& png) {
  CProject project;
  theApp.SetCurrentProject(&project);
  bool drawn = false;
  if (MakeSampleProject(project, kSampleModel, kSamplePlc)) {
    if (auto* serial = project.GetPortSerialSettings(0)) serial->SetBaudRate(CShownProject::kFastestBaudRate);
    const int width = CParametersBase::GetInstance().GetUIParam(CDlgAttributesSet::kWidthMetric);
    auto* host = new CFrameWnd;
    if (host->Create(nullptr, "Tavolex", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, kWindowHeight))) {
      {
        CDlgAttributesSet bar;
        if (bar.CreateBar(host)) {
          host->RecalcLayout();
          drawn = DrawEveryPage(bar, project, png);
          theApp.SetActiveScreen(nullptr);
          bar.GetPane()->SendMessage(UWM_RESET_ATTR_PANE, 0, 0);
          bar.DestroyWindow();
        }
      }
      host->DestroyWindow();
    } else {
      delete host;
    }
  }
  theApp.SetActiveScreen(nullptr);
  theApp.SetCurrentProject(nullptr);
  return drawn;
}

int RunRenderProps(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, kUsage);
    return 2;
  }
  if (options.show && !OpenLiveDisplay()) return 1;
  Prepare();
  // As the editor starts, in the asked language, with the unscaled UI metrics; the project is
  // read after, so that its attributes take the names of that language.
  StartEditorServices({.chinese = std::strcmp(options.lang, "zh") == 0 ? 1 : 0, .displayFactor = 1.0});
  COM_GUI_EX::StartupGUIKit(nullptr);
  int status = 1;
  {
    CProject project;
    Bytes bytes;
    if (Load(options.input, project, bytes)) {
      status = Run(project, options);
      if (status == 0 && options.save) {
        const Bytes saved = Save(project);
        if (saved.empty() || !WriteFile(options.save, saved)) {
          std::fprintf(stderr, "tvx: cannot write %s\n", options.save);
          status = 1;
        } else {
          std::printf("saved %s\n", options.save);
        }
      }
      theApp.SetCurrentProject(nullptr);
    }
  }
  COM_GUI_EX::ShutdownGUIKit();
  return status;
}
