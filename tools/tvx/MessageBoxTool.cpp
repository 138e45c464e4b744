/*
 * Shows one message box and reports where it stood and how it was answered. Parse fills Options,
 * then RunMessageBox installs a modal hook and calls MessageBoxA, which does not return until the
 * box is answered. The hook therefore does the work on the open box: it paints it, saves the
 * picture, prints the places and, without --show, gives the default answer itself.
 */
#include "tools/tvx/MessageBoxTool.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/presenter/Presenter.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Render.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "tools/tvx/LiveWindow.h"

namespace {

// The type starts as MB_OK and collects the icon and button bits; a null png means no picture.
struct Options {
  bool show = false;
  const char* png = nullptr;
  UINT type = MB_OK;
  bool chinese = false;
  std::string text;
};

int Usage() {
  std::fprintf(stderr,
               "usage: tvx message-box [--show] [--png OUT.png] [--icon error|question|warning|information] "
               "[--buttons ok|okcancel|yesno|yesnocancel] [--lang en|zh] TEXT\n");
  return 2;
}

// Icon and button styles use separate bits, so the two options combine in either order: warning
// 0x30 and yesno 0x04 give 0x34.
bool ParseIcon(const char* name, UINT* type) {
  const struct {
    const char* name;
    UINT icon;
  } icons[] = {{"error", MB_ICONERROR}, {"question", MB_ICONQUESTION}, {"warning", MB_ICONWARNING},
               {"information", MB_ICONINFORMATION}};
  for (const auto& icon : icons)
    if (std::strcmp(name, icon.name) == 0) return *type |= icon.icon, true;
  return false;
}

bool ParseButtons(const char* name, UINT* type) {
  const struct {
    const char* name;
    UINT buttons;
  } sets[] = {{"ok", MB_OK}, {"okcancel", MB_OKCANCEL}, {"yesno", MB_YESNO}, {"yesnocancel", MB_YESNOCANCEL}};
  for (const auto& set : sets)
    if (std::strcmp(name, set.name) == 0) return *type |= set.buttons, true;
  return false;
}

// An option that lacks its value falls through to the last branch and is refused for its leading
// dash. A second TEXT is refused there too, since text is then no longer empty.
bool Parse(int argc, char** argv, Options* options) {
  for (int i = 0; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--show") == 0) options->show = true;
    else if (std::strcmp(argv[i], "--png") == 0 && hasValue) options->png = argv[++i];
    else if (std::strcmp(argv[i], "--icon") == 0 && hasValue) {
      if (!ParseIcon(argv[++i], &options->type)) return false;
    } else if (std::strcmp(argv[i], "--buttons") == 0 && hasValue) {
      if (!ParseButtons(argv[++i], &options->type)) return false;
    } else if (std::strcmp(argv[i], "--lang") == 0 && hasValue) {
      const std::string lang = argv[++i];
      if (lang != "en" && lang != "zh") return false;
      options->chinese = lang == "zh";
    } else if (options->text.empty() && argv[i][0] != '-') options->text = argv[i];
    else return false;
  }
  // With neither --show nor --png the command line is refused.
  return !options->text.empty() && (options->show || options->png);
}

BOOL PrintPlace(HWND control, LPARAM) {
  char className[64] = {};
  GetClassNameA(control, className, sizeof className);
  RECT place{};
  GetWindowRect(control, &place);
  std::printf("%d %s at=%ld,%ld,%ld,%ld\n", GetDlgCtrlID(control), className, static_cast<long>(place.left),
              static_cast<long>(place.top), static_cast<long>(place.right), static_cast<long>(place.bottom));
  // TRUE keeps EnumChildWindows going to the next control.
  return TRUE;
}

// The box's default button, as Return would press it: a yes/no box has no OK.
int DefaultAnswer(HWND box) {
  const LRESULT defaultId = SendMessageA(box, DM_GETDEFID, 0, 0);
  // The reply has a marker in its high word and the button's ID in the low one: DC_HASDEFID with 6
  // means IDYES. Without the marker the answer is IDCANCEL.
  return HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDCANCEL;
}

// The box as it first shows: its picture, then where it and its parts are; rendered only,
// it then ends with its default answer.
void OnBoxShown(HWND box, const Options& options, bool* pictureWritten) {
  // Paints at once rather than when the message loop next gets to it, so the steps below find the
  // box drawn.
  UpdateWindow(box);
  if (options.show) platform::presenter::PumpPresenter();
  // A failed picture is only recorded, so the box still gets its answer; RunMessageBox then exits
  // 1.
  if (options.png && !platform::ui::RenderWindowToPng(box, options.png)) {
    std::fprintf(stderr, "tvx: cannot write %s\n", options.png);
    *pictureWritten = false;
  }
  RECT place{};
  GetWindowRect(box, &place);
  std::printf("shown at=%ld,%ld,%ld,%ld\n", static_cast<long>(place.left), static_cast<long>(place.top),
              static_cast<long>(place.right), static_cast<long>(place.bottom));
  EnumChildWindows(box, &PrintPlace, 0);
  // With --show the box may stay open long after this, so the lines are pushed out now.
  std::fflush(stdout);
  // Without a display nobody can press a button, and MessageBoxA would go on waiting.
  if (!options.show) SendMessageA(box, WM_COMMAND, static_cast<WPARAM>(DefaultAnswer(box)), 0);
}

}  // namespace

int RunMessageBox(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) return Usage();
  SetThreadUILanguage(options.chinese ? LANG_CHINESE_SIMPLIFIED : LANG_ENGLISH_US);
  if (options.show && !OpenLiveDisplay()) return 1;
  bool pictureWritten = true;
  platform::ui::SetModalHook([&options, &pictureWritten](HWND box) { OnBoxShown(box, options, &pictureWritten); });
  // MessageBoxA takes ANSI text, while the argument is read as UTF-8.
  const std::string text = platform::Utf8ToAnsi(options.text);
  const int answer = MessageBoxA(nullptr, text.c_str(), "Tavolex", options.type);
  // The hook refers to locals of this function, so it must not outlast them.
  platform::ui::SetModalHook({});
  std::printf("answer %d\n", answer);
  if (options.show) platform::presenter::StopPresenter();
  // The answer does not affect the exit code: a box answered No still gives 0.
  return pictureWritten ? 0 : 1;
}
