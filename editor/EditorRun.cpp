#include "editor/EditorRun.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "editor/EditorMessages.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/presenter/Presenter.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace {

constexpr UINT kHelpCommand = 2001;

struct PlacesState {
  std::string file;
  std::string written;
};

PlacesState& Places() {
  static PlacesState state;
  return state;
}

// The `--do` command running now, and the path it gives the file dialog it opens.
struct RunningCommand {
  bool running = false;
  std::string path;
};

RunningCommand& Running() {
  static RunningCommand command;
  return command;
}

void AppendPlace(std::string& out, HWND window) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  RECT place{};
  GetWindowRect(window, &place);
  char line[160];
  std::snprintf(line, sizeof line, "%d %s at=%ld,%ld,%ld,%ld\n", GetDlgCtrlID(window), className,
                static_cast<long>(place.left), static_cast<long>(place.top), static_cast<long>(place.right),
                static_cast<long>(place.bottom));
  out += line;
}

BOOL AddVisibleChild(HWND child, LPARAM out) {
  if (IsWindowVisible(child)) AppendPlace(*reinterpret_cast<std::string*>(out), child);
  return TRUE;
}

BOOL AddVisibleTopLevel(HWND window, LPARAM out) {
  if (!IsWindowVisible(window)) return TRUE;
  AppendPlace(*reinterpret_cast<std::string*>(out), window);
  EnumChildWindows(window, AddVisibleChild, out);
  return TRUE;
}

// A message box is a bare dialog (no window object of the framework) with its text.
bool IsMessageBox(HWND window) {
  return GetDlgItem(window, kMessageBoxTextId) != nullptr && CWnd::FromHandlePermanent(window) == nullptr;
}
bool IsFileDialog(HWND window) { return GetDlgItem(window, platform::framework::kFileDialogNameEditId) != nullptr; }

// Every modal window of a run: the places are written once it shows; a `--do` command's file
// dialog gets its path and its message boxes answer by default, saying what they said;
// without a display nobody can answer, so every window takes its default answer. Otherwise
// the person at the display answers.
void AnswerModalWindow(HWND window) {
  UpdatePlacesFile();
  RunningCommand& command = Running();
  if (command.running && IsFileDialog(window) && !command.path.empty()) {
    SetDlgItemTextA(window, platform::framework::kFileDialogNameEditId, command.path.c_str());
    command.path.clear();
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    return;
  }
  const bool byDefault = !platform::presenter::PresenterRunning() || (command.running && IsMessageBox(window));
  if (!byDefault) return;
  char text[1024] = {};
  GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
  char caption[256] = {};
  GetWindowTextA(window, caption, sizeof caption);
  std::fprintf(stderr, "tavolex: \"%s\"%s%s ends with its default answer\n", caption, *text ? " " : "", text);
  EndDialog(window, platform::ui::DefaultAnswer(window));
}

void RunCommand(CWnd* frame, const EditorRunOptions::Command& command) {
  Running() = {true, command.path};
  frame->SendMessage(WM_COMMAND, FindEditorCommand(command.name), 0);
  Running() = {};
}

}  // namespace

const std::vector<EditorCommandName>& EditorCommandNames() {
  static const std::vector<EditorCommandName> names = {
      {"new", ID_FILE_NEW},        {"open", ID_FILE_OPEN},        {"about", ID_APP_ABOUT},
      {"help", kHelpCommand},      {"chinese", 3500},             {"english", 3501},
      {"firmware-on-download", 12500}, {"compile-quality", 1252}, {"reset-layout", 12510},
      {"quit", ID_APP_EXIT},       {"save", ID_FILE_SAVE},       {"save-as", ID_FILE_SAVE_AS},
      {"new-page", 2012},          {"next-page", 2016},           {"previous-page", 2015},
  };
  return names;
}

UINT FindEditorCommand(const std::string& name) {
  for (const EditorCommandName& entry : EditorCommandNames())
    if (name == entry.name) return entry.id;
  return 0;
}

bool ParseEditorRunOptions(int argc, char** argv, EditorRunOptions& options, std::vector<char*>& rest,
                           std::string& problem) {
  rest.assign(argv, argv + (argc > 0 ? 1 : 0));
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--quit") {
      options.quit = true;
    } else if (argument == "--places" || argument == "--do") {
      if (i + 1 >= argc) {
        problem = argument + " needs a value";
        return false;
      }
      const std::string value = argv[++i];
      if (argument == "--places") {
        options.placesFile = value;
        continue;
      }
      const std::size_t equals = value.find('=');
      EditorRunOptions::Command command{value.substr(0, equals),
                                        equals == std::string::npos ? std::string() : value.substr(equals + 1)};
      if (!FindEditorCommand(command.name)) {
        problem = "unknown command " + command.name;
        return false;
      }
      options.commands.push_back(command);
    } else {
      rest.push_back(argv[i]);
    }
  }
  return true;
}

std::string DescribeVisibleWindows() {
  std::string out;
  EnumWindows(AddVisibleTopLevel, reinterpret_cast<LPARAM>(&out));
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

int RunEditor(CTavolexApp& app) {
  const EditorRunOptions& options = app.GetRunOptions();
  Places().file = options.placesFile;
  platform::ui::SetModalHook(AnswerModalWindow);
  if (!app.InitInstance()) {
    app.ExitInstance();
    platform::ui::SetModalHook({});
    return 0;
  }
  UpdatePlacesFile();
  for (const EditorRunOptions::Command& command : options.commands) RunCommand(app.m_pMainWnd, command);
  if (options.quit && app.m_pMainWnd) app.m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
  const int code = app.Run();
  platform::ui::SetModalHook({});
  return code;
}
