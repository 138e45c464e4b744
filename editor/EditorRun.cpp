#include "editor/EditorRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include "editor/DlgAttributesSet.h"
#include "editor/DlgCustomStatus.h"
#include "editor/EditorMessages.h"
#include "editor/DynamicLoadFnCtrls.h"
#include "editor/ShellOpen.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/DlgCompileErrorMsg.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/presenter/Presenter.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/ToolbarControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "properties/AttributeDspBase.h"
#include "properties/DspAttrList.h"

namespace {

constexpr UINT kHelpCommand = 2001;
constexpr UINT kPlacesRefreshMs = 100;

// The caption buttons of a window found for its last rectangle.
struct CaptionButtons {
  RECT window{};
  std::string lines;
};

struct PlacesState {
  std::string file;
  std::string written;
  std::map<HWND, CaptionButtons> captions;
};

PlacesState& Places() {
  static PlacesState state;
  return state;
}

// The `--do` command running now (or the close of `--quit`), the path it gives the file dialog
// it opens, and whether it failed: its file dialog refused the path, or, for a command that
// reads or writes a file, a box reported an error.
struct RunningCommand {
  bool running = false;
  std::string path;
  bool closing = false;
  bool fileCommand = false;
  bool failed = false;
  // The command as the command line spelled it, for what the run says of it.
  std::string spelled;
  // A script's run opening its project at the start: nobody answers what the open asks.
  bool startingScript = false;
};

RunningCommand& Running() {
  static RunningCommand command;
  return command;
}

void AppendRect(std::string& out, const std::string& name, const RECT& place) {
  char line[160];
  std::snprintf(line, sizeof line, "%s at=%ld,%ld,%ld,%ld\n", name.c_str(), static_cast<long>(place.left),
                static_cast<long>(place.top), static_cast<long>(place.right), static_cast<long>(place.bottom));
  out += line;
}

void AppendPlace(std::string& out, HWND window) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  RECT place{};
  GetWindowRect(window, &place);
  AppendRect(out, std::to_string(GetDlgCtrlID(window)) + " " + className, place);
}

// Keys go to the window with the focus: a script waits for it before it types. Written after
// the window's other parts, which a script may read as the lines right after the window's.
// On a display the keys reach the program only once the display's keyboard is with one of
// its windows (a window manager gives it a moment after the window shows): until then no
// window is said to have them.
void AppendFocus(std::string& out, HWND window) {
  if (window != GetFocus() || !platform::presenter::PresenterHasKeyboard()) return;
  RECT place{};
  GetWindowRect(window, &place);
  AppendRect(out, "focus", place);
}

// The caption's buttons, found as the mouse finds them: by hit-testing along the caption's
// middle row. Done again only when the window moved or changed its size.
const std::string& CaptionButtonLines(HWND window) {
  CaptionButtons& known = Places().captions[window];
  RECT place{};
  GetWindowRect(window, &place);
  const RECT& was = known.window;
  if (place.left == was.left && place.top == was.top && place.right == was.right && place.bottom == was.bottom)
    return known.lines;
  known = {place, ""};
  POINT clientTop{0, 0};
  ClientToScreen(window, &clientTop);
  const LONG middle = place.top + (clientTop.x - place.left) + GetSystemMetrics(SM_CYCAPTION) / 2;
  const struct {
    LRESULT code;
    const char* name;
  } buttons[] = {{HTCLOSE, "close"}, {HTMAXBUTTON, "maximise"}, {HTMINBUTTON, "minimise"}};
  for (const auto& button : buttons) {
    LONG left = -1, right = -1;
    for (LONG x = place.left; x < place.right; ++x) {
      if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, middle)) != button.code) continue;
      if (left < 0) left = x;
      right = x + 1;
    }
    if (left >= 0) AppendRect(known.lines, button.name, RECT{left, middle - 4, right, middle + 4});
  }
  return known.lines;
}

// What a person clicks on a top-level window besides its controls: the caption's buttons,
// the menu bar's items by position and, on an open popup menu, its items by command and
// its submenus' rows by position.
void AppendWindowParts(std::string& out, HWND window) {
  if ((GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) out += CaptionButtonLines(window);
  if (const HMENU bar = GetMenu(window)) {
    RECT item{};
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      if (!GetMenuItemRect(window, bar, static_cast<UINT>(i), &item)) continue;
      AppendRect(out, "menu " + std::to_string(i), item);
      // The item the keys have selected on the bar, or whose menu is open.
      if (GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
        AppendRect(out, "highlighted menu " + std::to_string(i), item);
    }
  }
  const HMENU popup = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
  if (!popup || !IsMenu(popup)) return;
  RECT item{};
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    const UINT id = GetMenuItemID(popup, i);
    if (!GetMenuItemRect(nullptr, popup, static_cast<UINT>(i), &item)) continue;
    // A row that opens a submenu has no command: it goes by its place in the menu.
    if (GetSubMenu(popup, i)) AppendRect(out, "submenu " + std::to_string(i), item);
    else if (id != 0 && id != static_cast<UINT>(-1)) AppendRect(out, "item " + std::to_string(id), item);
  }
}

// A toolbar's buttons by command, so that a script clicks the one it means.
void AppendToolbarButtons(std::string& out, HWND toolbar) {
  const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    RECT item{};
    if (!SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
        (button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN) ||
        !SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
      continue;
    MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&item), 2);
    AppendRect(out, "button " + std::to_string(button.idCommand), item);
    // A checked button (an insertion tool that waits for its drag) says so.
    if (button.fsState & TBSTATE_CHECKED) AppendRect(out, "checked " + std::to_string(button.idCommand), item);
  }
}

// The row a drop-down list shows chosen in its field, then the rows its open list shows (by
// their index: a long list shows a part of its rows, scrolled).
void AppendDroppedRows(std::string& out, HWND combo) {
  const LRESULT chosen = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (chosen >= 0) out += "chosen " + std::to_string(chosen) + "\n";
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) || !info.hwndList) return;
  RECT list{};
  GetClientRect(info.hwndList, &list);
  MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&list), 2);
  const int height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  const int top = static_cast<int>(SendMessageA(combo, CB_GETTOPINDEX, 0, 0));
  if (height <= 0) return;
  for (int i = top; i < count; ++i) {
    const LONG rowTop = list.top + (i - top) * height;
    if (rowTop + height > list.bottom) break;
    AppendRect(out, "row " + std::to_string(i), RECT{list.left, rowTop, list.right, rowTop + height});
  }
}

// The cells of a report list's rows that show, so that a script clicks the cell it means.
void AppendListCells(std::string& out, HWND list) {
  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  RECT client{};
  GetClientRect(list, &client);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      RECT cell{LVIR_BOUNDS, column, 0, 0};
      if (!SendMessageA(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell))) continue;
      if (cell.top < client.top || cell.bottom > client.bottom) continue;
      MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&cell), 2);
      AppendRect(out, "cell " + std::to_string(row) + " " + std::to_string(column), cell);
    }
  }
}

// The controls a screen view has selected, by control number, where they show on the
// display: a script waits for a selection before it acts on it.
void AppendSelectedControls(std::string& out, HWND child, CTavolexView& view) {
  CScreenBase* screen = view.GetScreen();
  if (!screen) return;
  const CPoint scrolled = view.GetScrollPosition();
  for (auto* node = screen->GetSelection().GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    CRect place;
    control->GetRect(place);
    screen->ScreenToViewRect(place);
    place.OffsetRect(-scrolled.x, -scrolled.y);
    RECT onDisplay = place;
    MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&onDisplay), 2);
    AppendRect(out, "selected " + std::to_string(control->GetID()), onDisplay);
  }
}

// What a person finds by name on the attribute pane: the bar's splitter strip along its left
// edge, each group's button that opens or closes it by the group's caption and each row with what
// its value shows.
void AppendPaneParts(std::string& out, HWND child) {
  CWnd* window = CWnd::FromHandlePermanent(child);
  if (const auto* bar = dynamic_cast<const CDlgAttributesSet*>(window)) {
    RECT place{};
    GetWindowRect(child, &place);
    AppendRect(out, "splitter", RECT{place.left, place.top, place.left + bar->GetSplitterWidth(), place.bottom});
    return;
  }
  if (const auto* list = dynamic_cast<const CDspAttrList*>(window)) {
    const LPCSTR caption = list->GetGroup() ? list->GetGroup()->GetCaption() : nullptr;
    const HWND button = GetDlgItem(child, CDspAttrList::kCollapseButtonId);
    RECT place{};
    if (caption && button && IsWindowVisible(button) && GetWindowRect(button, &place))
      AppendRect(out, "group " + platform::AnsiToUtf8(caption), place);
    return;
  }
  const auto* row = dynamic_cast<const CAttributeDspBase*>(window);
  const CAttributeBase* attribute = row ? row->GetAttribute() : nullptr;
  if (!attribute || !attribute->GetName()) return;
  RECT place{};
  GetWindowRect(child, &place);
  std::string line;
  AppendRect(line, "attribute " + platform::AnsiToUtf8(attribute->GetName()), place);
  line.insert(line.size() - 1, " shows=" + platform::WideToUtf8(row->GetShownValueW().GetString()));
  out += line;
}

// What the status bar says, label by label: a script reads the model, the counts and the
// last compile there as a person does.
void AppendStatusText(std::string& out, HWND child) {
  if (!dynamic_cast<const CDlgCustomStatus*>(CWnd::FromHandlePermanent(GetParent(child)))) return;
  char text[256] = {};
  if (GetWindowTextA(child, text, sizeof text) <= 0) return;
  RECT place{};
  GetWindowRect(child, &place);
  AppendRect(out, "label " + platform::AnsiToUtf8(text), place);
}

BOOL AddVisibleChild(HWND child, LPARAM out) {
  if (!IsWindowVisible(child)) return TRUE;
  std::string& places = *reinterpret_cast<std::string*>(out);
  AppendPlace(places, child);
  char className[64] = {};
  GetClassNameA(child, className, sizeof className);
  if (std::strcmp(className, "ToolbarWindow32") == 0) AppendToolbarButtons(places, child);
  if (std::strcmp(className, "ComboBox") == 0) AppendDroppedRows(places, child);
  if (std::strcmp(className, "SysListView32") == 0) AppendListCells(places, child);
  if (auto* view = dynamic_cast<CTavolexView*>(CWnd::FromHandlePermanent(child))) AppendSelectedControls(places, child, *view);
  AppendPaneParts(places, child);
  AppendStatusText(places, child);
  AppendFocus(places, child);
  return TRUE;
}

// A message box is a bare dialog (no window object of the framework) with its text.
bool IsMessageBox(HWND window) {
  return GetDlgItem(window, kMessageBoxTextId) != nullptr && CWnd::FromHandlePermanent(window) == nullptr;
}
bool IsFileDialog(HWND window) { return GetDlgItem(window, platform::framework::kFileDialogNameEditId) != nullptr; }

CDlgCompileErrorMsg* AsCompileErrors(HWND window) {
  return dynamic_cast<CDlgCompileErrorMsg*>(CWnd::FromHandlePermanent(window));
}

// The errors that stop a compile, one "location: message" line each on stderr, as `tvx
// compile-errors` prints them: a script's log says what to mend.
void PrintCompileErrors(CDlgCompileErrorMsg& dialog) {
  CCompileError* errors = dialog.GetErrors();
  if (!errors) return;
  for (POSITION position = errors->GetHeadPosition(); position;) {
    const tagCompileErrorEntry* entry = errors->GetNext(position);
    CString location;
    CString message;
    CCompileError::FormatLocation(*entry, location);
    CCompileError::FormatErrorMessage(*entry, message);
    std::fprintf(stderr, "%s: %s\n", platform::AnsiToUtf8(location.GetString()).c_str(),
                 platform::AnsiToUtf8(message.GetString()).c_str());
  }
}

// What a person reads on a message box or a tool tip, on one line after the window's.
void AppendShownText(std::string& out, HWND window) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  char text[1024] = {};
  if (IsMessageBox(window)) GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
  else if (std::strcmp(className, "tooltips_class32") == 0) GetWindowTextA(window, text, sizeof text);
  if (!*text) return;
  std::string line = platform::AnsiToUtf8(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  out += "text " + line + "\n";
}

BOOL AddVisibleTopLevel(HWND window, LPARAM out) {
  if (!IsWindowVisible(window)) return TRUE;
  auto& places = *reinterpret_cast<std::string*>(out);
  AppendPlace(places, window);
  AppendShownText(places, window);
  AppendWindowParts(places, window);
  AppendFocus(places, window);
  EnumChildWindows(window, AddVisibleChild, out);
  return TRUE;
}

// A box with only OK and the error or warning picture tells of something that went wrong;
// questions and notes do not.
bool ReportsAnError(HWND box) {
  const UINT type = platform::ui::MessageBoxType(box);
  const UINT picture = type & MB_ICONMASK;
  return (type & MB_TYPEMASK) == MB_OK && (picture == MB_ICONERROR || picture == MB_ICONWARNING);
}

// Every modal window of a run: the places are written once it shows; a `--do` command's file
// dialog gets its path and its message boxes answer by default, saying what they said;
// without a display nobody can answer, so every window takes its default answer. Otherwise
// the person at the display answers, but for a file dialog of the close that `--quit` asks
// for: nobody gave it a name, and the run must end.
void AnswerModalWindow(HWND window) {
  UpdatePlacesFile();
  RunningCommand& command = Running();
  if (command.running && IsFileDialog(window) && !command.path.empty()) {
    const std::string path = command.path;
    // The path comes from the command line, in the file system's UTF-8.
    SetDlgItemTextA(window, platform::framework::kFileDialogNameEditId, platform::AnsiPathFromNative(path).c_str());
    command.path.clear();
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    // A dialog that refused the name (a file or folder that is not there) stays, and nobody
    // else will answer it.
    if (!platform::ui::IsDialogEnded(window)) {
      std::fprintf(stderr, "tavolex: the file dialog did not take %s\n", path.c_str());
      command.failed = true;
      EndDialog(window, IDCANCEL);
    }
    return;
  }
  if (command.closing && IsFileDialog(window)) {
    std::fprintf(stderr, "tavolex: closing asked for a file name, which the run does not give\n");
    command.failed = true;
    EndDialog(window, IDCANCEL);
    return;
  }
  // The compile's error list waits for a person to pick an error to go to; a script's run has
  // its errors printed and ends it.
  if (command.running && !command.closing) {
    if (CDlgCompileErrorMsg* errors = AsCompileErrors(window)) {
      std::fprintf(stderr, "tavolex: %s: the project has compile errors:\n", command.spelled.c_str());
      PrintCompileErrors(*errors);
      command.failed = true;
      EndDialog(window, IDCANCEL);
      return;
    }
  }
  const bool byDefault = !platform::presenter::PresenterRunning() ||
                         ((command.running || command.startingScript) && IsMessageBox(window));
  if (byDefault && command.running && IsFileDialog(window))
    std::fprintf(stderr, "tavolex: %s opened a file dialog and gave it no PATH (NAME=PATH gives one)\n",
                 command.spelled.c_str());
  if (!byDefault) return;
  char text[1024] = {};
  GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
  char caption[256] = {};
  GetWindowTextA(window, caption, sizeof caption);
  // The terminal reads UTF-8; the box's texts are in the program's code page.
  std::fprintf(stderr, "tavolex: \"%s\"%s%s ends with its default answer\n", platform::AnsiToUtf8(caption).c_str(),
               *text ? " " : "", platform::AnsiToUtf8(text).c_str());
  if (command.running && command.fileCommand && ReportsAnError(window)) command.failed = true;
  EndDialog(window, platform::ui::DefaultAnswer(window));
}

std::string Spelled(const EditorRunOptions::Command& command) {
  return "--do " + command.name + (command.path.empty() ? "" : "=" + command.path);
}

// "component=ID" names the component's own command; every other command has its fixed id.
UINT CommandIdOf(const EditorRunOptions::Command& command) {
  if (command.name != "component") return FindEditorCommand(command.name);
  const char* text = command.path.c_str();
  char* end = nullptr;
  const long id = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') return 0;
  return id >= CDynamicLoadFnCtrls::kFirstCommand && id <= CDynamicLoadFnCtrls::kLastCommand ? static_cast<UINT>(id)
                                                                                              : 0;
}

// The commands whose PATH a file dialog takes (component: its ID); the others take none.
bool TakesPath(const std::string& name) {
  return name == "open" || name == "save" || name == "save-as" || name == "component" || name.rfind("export-", 0) == 0;
}

// The commands that build something: a compile makes the package, an export its file.
bool BuildsSomething(const std::string& name) { return name == "compile" || name.rfind("export-", 0) == 0; }

// A name given to a command is the person's, relative to the folder the run started in (the
// file dialog would take it relative to the folder it shows).
std::string FromWorkingFolder(const std::string& path) {
  if (path.empty()) return path;
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.lexically_normal().string();
}

bool SamePath(const std::string& first, const std::string& second) {
  std::error_code failed;
  return std::filesystem::equivalent(first, second, failed);
}

// The project open in the editor, or null.
CDocument* OpenProject(CWinApp& app) {
  POSITION templates = app.GetFirstDocTemplatePosition();
  while (templates) {
    CDocTemplate* docTemplate = app.GetNextDocTemplate(templates);
    POSITION documents = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr;
    if (documents) return docTemplate->GetNextDoc(documents);
  }
  return nullptr;
}

// Whether the project open is the file the command line named.
bool IsOpen(CWinApp& app, const std::string& file) {
  CDocument* project = OpenProject(app);
  if (!project || project->GetPathName().IsEmpty()) return false;
  // The document keeps its path in the program's code page; the command line's is UTF-8, and
  // its ".." is the kernel's (after a folder link), not the text's.
  return SamePath(platform::NativePath(project->GetPathName().GetString()), file);
}

// False when the command failed: its file dialog refused the path, it reported an error, an
// open left another project open than the one named (the dialog adds the extension to a name
// without one), or a quit left the editor open.
bool RunCommand(CWinApp& app, const EditorRunOptions::Command& command) {
  const UINT id = CommandIdOf(command);
  if (id == 0) return true;
  const std::string path = command.name == "component" ? std::string() : FromWorkingFolder(command.path);
  const bool quit = id == ID_APP_EXIT;
  const bool isExport = command.name.rfind("export-", 0) == 0;
  const bool fileCommand = quit || id == ID_FILE_OPEN || id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS || isExport;
  const HWND main = app.m_pMainWnd->GetSafeHwnd();
  const bool builds = BuildsSomething(command.name);
  Running() = {true, path, quit, fileCommand, false, Spelled(command)};
  auto* project = dynamic_cast<CTavolexDoc*>(OpenProject(app));
  if (builds && !project) {
    std::fprintf(stderr, "tavolex: %s has no project to build\n", Spelled(command).c_str());
    Running() = {};
    return false;
  }
  if (command.name == "component" && !CDynamicLoadFnCtrls::GetInstance().HasItem(id)) {
    std::fprintf(stderr, "tavolex: there is no built-in component %u\n", id);
    Running() = {};
    return false;
  }
  // A new project is made while the one before is still alive, so a new one never has its address.
  CProject* before = CTavolexApp::GetApp().GetCurrentProject();
  // A component lands in the active screen window, where the frame routes the command.
  app.m_pMainWnd->SendMessage(WM_COMMAND, id, 0);
  bool done = !Running().failed;
  // A `new` whose settings dialog was not confirmed leaves the project before open (or none):
  // the commands after it would change and save that project instead.
  if (done && id == ID_FILE_NEW) {
    CProject* now = CTavolexApp::GetApp().GetCurrentProject();
    if (!now || now == before) {
      std::fprintf(stderr, "tavolex: --do new made no new project: its settings were not confirmed\n");
      done = false;
    }
  }
  // An export that ended before its file dialog took the path (a box before it answered
  // by default, a compile that failed) wrote nothing: the run must not pass for done.
  if (done && isExport && !path.empty() && !Running().path.empty()) {
    std::fprintf(stderr, "tavolex: --do %s wrote nothing: the command ended before it asked for the file\n",
                 command.name.c_str());
    done = false;
  }
  Running() = {};
  // A run that built nothing says so, whatever the boxes said: a script must not take it for
  // a package or a file made.
  if (done && builds && !(project && OpenProject(app) == project && project->LastBuildDone())) {
    std::fprintf(stderr, "tavolex: %s built nothing\n", Spelled(command).c_str());
    done = false;
  }
  if (done && id == ID_FILE_OPEN && !path.empty()) {
    CDocument* project = OpenProject(app);
    // The document keeps its path in the program's code page; the command line's is UTF-8.
    const std::string opened = project ? platform::NativePath(project->GetPathName().GetString()) : "";
    done = SamePath(opened, path) || SamePath(opened, path + ".RVLM");
  }
  if (done && quit) done = !IsWindow(main);
  return done;
}

// The close `--quit` asks for, its boxes answered by default; false when the editor stays.
bool CloseForQuit(CWinApp& app) {
  const HWND main = app.m_pMainWnd->GetSafeHwnd();
  Running() = {true, std::string(), true, true, false, "--quit"};
  app.m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
  const bool failed = Running().failed;
  Running() = {};
  return !failed && !IsWindow(main);
}

// A run whose command failed ends there, with exit 1, without asking anything more: what the
// run changed and did not save stays unsaved, and the files on disk are as they were.
int EndFailedRun(CWinApp& app, const std::string& what) {
  std::fprintf(stderr, "tavolex: %s failed; the run ends\n", what.c_str());
  app.CloseAllDocuments(FALSE);
  if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
  app.Run();
  return 1;
}

}  // namespace

const std::vector<EditorCommandName>& EditorCommandNames() {
  static const std::vector<EditorCommandName> names = {
      {"new", ID_FILE_NEW},        {"open", ID_FILE_OPEN},        {"about", ID_APP_ABOUT},
      {"help", kHelpCommand},      {"chinese", 3500},             {"english", 3501},
      {"firmware-on-download", 12500}, {"compile-quality", 1252}, {"reset-layout", 12510},
      {"auto-save", 12511},
      {"quit", ID_APP_EXIT},       {"save", ID_FILE_SAVE},       {"save-as", ID_FILE_SAVE_AS},
      {"new-page", 2012},          {"next-page", 2016},           {"previous-page", 2015},
      {"compile", 1260},           {"download", 1261},            {"export-exe", 1270},
      {"export-product", 1271},    {"export-bin", 1280},          {"export-upt", 1281},
      {"export-runtime", 1350},    {"simulate", 1283},
      {"cloud-cover", 3630},       {"cloud-upload", 12100},       {"component", 2500},
      {"select-all", 57642},       {"copy", 57634},               {"cut", 57635},
      {"paste", 57637},            {"delete", 2100},              {"undo", 57643},
      {"redo", 57644},             {"formula-settings", 2037},
      {"alarm-settings", 1264},    {"save-data-settings", 1265},
  };
  return names;
}

UINT FindEditorCommand(const std::string& name) {
  for (const EditorCommandName& entry : EditorCommandNames())
    if (name == entry.name) return entry.id;
  return 0;
}

namespace {
// The names given after "--" that the command line receives rewritten; they live as long as the run.
std::deque<std::string>& DashedNames() {
  static auto* names = new std::deque<std::string>;
  return *names;
}
}  // namespace

bool ParseEditorRunOptions(int argc, char** argv, EditorRunOptions& options, std::vector<char*>& rest,
                           std::string& problem) {
  rest.assign(argv, argv + (argc > 0 ? 1 : 0));
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.size() < 2 || argument[0] != '-') {
      // An editor holds one project: a second file is said not to open rather than dropped
      // without a word.
      if (!options.file.empty()) {
        std::fprintf(stderr, "tavolex: one project opens at a time; %s is not opened\n", argument.c_str());
        continue;
      }
      options.file = argument;
      rest.push_back(argv[i]);
    } else if (argument == "--") {
      // What follows is files, whatever they start with; the framework's command line takes a
      // leading '-' for a switch, so such a name goes to it from the current folder.
      for (++i; i < argc; ++i) {
        if (argv[i][0] == '-') {
          DashedNames().push_back(std::string("./") + argv[i]);
          rest.push_back(DashedNames().back().data());
        } else {
          rest.push_back(argv[i]);
        }
      }
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--quit") {
      options.quit = true;
    } else if (argument == "--register-file-types") {
      options.registerFileTypes = true;
    } else if (argument == "--places" || argument == "--do" || argument == "--shell-open") {
      if (i + 1 >= argc) {
        problem = argument + " needs a value";
        return false;
      }
      const std::string value = argv[++i];
      if (argument == "--places") {
        options.placesFile = value;
        continue;
      }
      if (argument == "--shell-open") {
        // With no editor to take it, this run opens the file as if it had been named alone.
        options.shellOpen = value;
        if (options.file.empty()) options.file = value;
        rest.push_back(argv[i]);
        continue;
      }
      const std::size_t equals = value.find('=');
      EditorRunOptions::Command command{value.substr(0, equals),
                                        equals == std::string::npos ? std::string() : value.substr(equals + 1)};
      if (!FindEditorCommand(command.name)) {
        problem = "unknown command " + command.name;
        return false;
      }
      if (command.name == "component" && CommandIdOf(command) == 0) {
        problem = "component needs a command from 2500 to 2599";
        return false;
      }
      if (equals != std::string::npos && !TakesPath(command.name)) {
        problem = command.name + " takes no PATH: --do " + value;
        return false;
      }
      options.commands.push_back(command);
    } else {
      // A mistyped switch would otherwise be taken for the project file, and a headless run
      // would wait for a window nobody sees.
      problem = "unknown option " + argument;
      return false;
    }
  }
  return true;
}

const char* EditorUsage() {
  return "usage: tavolex [FILE] [--do NAME[=PATH]]... [--quit] [--places FILE]\n"
         "       tavolex --shell-open FILE | --register-file-types | --help\n"
         "  FILE               the project to open (after --, or as ./-NAME, a name that starts with -)\n"
         "  --do NAME[=PATH]   runs the editor's command NAME once the main window is up;\n"
         "                     a file dialog it opens takes PATH (component=ID: 2500 to 2599)\n"
         "  --quit             closes the editor after the commands\n"
         "  --places FILE      keeps FILE listing where the visible windows are\n"
         "  --shell-open FILE  FILE to an editor that already runs, else opened here\n"
         "  --register-file-types  installs the desktop entry and the project file type\n"
         "  --help, -h         this text\n";
}

std::string DescribeVisibleWindows() {
  std::string out;
  EnumWindows(AddVisibleTopLevel, reinterpret_cast<LPARAM>(&out));
  std::erase_if(Places().captions, [](const auto& known) { return !IsWindow(known.first); });
  return out;
}

void UpdatePlacesFile() {
  PlacesState& state = Places();
  if (state.file.empty()) return;
  const std::string places = DescribeVisibleWindows();
  if (places == state.written) return;
  // Written whole under another name first, so a reader never sees half a list.
  const std::string partial = state.file + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << places;
    if (!out) return;
  }
  if (std::rename(partial.c_str(), state.file.c_str()) == 0) state.written = places;
}

namespace {

void RefreshPlacesFile(HWND, UINT, UINT_PTR, DWORD) { UpdatePlacesFile(); }

}  // namespace

bool IsPlacesRefresh(const MSG& message) {
  return message.message == WM_TIMER && message.hwnd == nullptr &&
         message.lParam == reinterpret_cast<LPARAM>(&RefreshPlacesFile);
}

UINT_PTR StartRuntimePlacesFile() {
  const char* file = std::getenv("TAVOLEX_RUNTIME_PLACES");
  if (file == nullptr || *file == '\0' || !Places().file.empty()) return 0;
  Places().file = file;
  return SetTimer(nullptr, 0, kPlacesRefreshMs, RefreshPlacesFile);
}

int RunEditor(CTavolexApp& app) {
  const EditorRunOptions& options = app.GetRunOptions();
  Places().file = options.placesFile;
  platform::ui::SetModalHook(AnswerModalWindow);
  // The application's idle time does not come while a modal window runs its own loop, so a
  // dialog that changes its windows (a login that grows it) is also looked at on a timer,
  // which every loop dispatches; from the start, as a box of the start-up (a project that
  // does not open) takes the keys a moment after it shows.
  const UINT_PTR placesTimer = options.placesFile.empty() ? 0 : SetTimer(nullptr, 0, kPlacesRefreshMs, RefreshPlacesFile);
  Running().startingScript = options.IsScriptRun();
  const BOOL started = app.InitInstance();
  Running() = {};
  if (!started) {
    if (placesTimer) KillTimer(nullptr, placesTimer);
    app.ExitInstance();
    platform::ui::SetModalHook({});
    return app.GetRuntimeLoadFailed() ? 1 : 0;
  }
  UpdatePlacesFile();
  std::string failed;
  // A script's commands are meant for the project it named: on another (a new one, since the
  // file did not open) they would build something else, or nothing.
  if (options.IsScriptRun() && !options.file.empty() && !IsOpen(app, options.file)) {
    std::fprintf(stderr, "tavolex: %s did not open\n", options.file.c_str());
    failed = "opening " + options.file;
  }
  for (const EditorRunOptions::Command& command : options.commands) {
    if (!failed.empty()) break;
    if (!app.m_pMainWnd) break;
    if (!RunCommand(app, command)) {
      failed = Spelled(command);
      break;
    }
  }
  if (failed.empty() && options.quit && app.m_pMainWnd && !CloseForQuit(app)) failed = "--quit";
  const int code = failed.empty() ? app.Run() : EndFailedRun(app, failed);
  if (placesTimer) KillTimer(nullptr, placesTimer);
  platform::ui::SetModalHook({});
  return code;
}

int EditorMain(int argc, char** argv) {
  EditorRunOptions options;
  std::vector<char*> rest;
  std::string problem;
  if (!ParseEditorRunOptions(argc, argv, options, rest, problem)) {
    std::fprintf(stderr, "tavolex: %s\n%s", problem.c_str(), EditorUsage());
    return 2;
  }
  // Answered before the display or the profile is touched, so it works anywhere.
  if (options.help) {
    std::fputs(EditorUsage(), stdout);
    return 0;
  }
  if (options.registerFileTypes) return RegisterFileTypes();
  if (!options.shellOpen.empty() && HandOverToRunningEditor(options.shellOpen)) return 0;
  CWinApp::SetCommandLine(static_cast<int>(rest.size()), rest.data());
  CTavolexApp& app = CTavolexApp::GetApp();
  app.SetRunOptions(std::move(options));
  return RunEditor(app);
}
