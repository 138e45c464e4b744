/*
 * Turns a short text script into mouse messages, injected keys and commands for an editor view.
 * Checking and sending split the script with the same code and look words up in the same tables,
 * and the sender ignores the readers' results, so a script has to pass CheckEditorInput before it
 * goes to SendEditorInput. While sending, held mouse buttons carry over from step to step, Ctrl
 * and Shift come from the key state, and waiting messages are handled after each step.
 */
#include "tools/tvx/EditorInput.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "editor/TavolexView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"

namespace {

struct tagMouseStep {
  const char* name;
  UINT message;
};

const tagMouseStep kMouseSteps[] = {{"ldown", WM_LBUTTONDOWN}, {"lup", WM_LBUTTONUP},     {"move", WM_MOUSEMOVE},
                                    {"rdown", WM_RBUTTONDOWN}, {"rup", WM_RBUTTONUP},     {"dblclk", WM_LBUTTONDBLCLK}};

struct tagKeyName {
  const char* name;
  UINT key;
};

const tagKeyName kKeys[] = {{"left", VK_LEFT}, {"right", VK_RIGHT}, {"up", VK_UP},          {"down", VK_DOWN},
                            {"esc", VK_ESCAPE}, {"ctrl", VK_CONTROL}, {"shift", VK_SHIFT}};

struct tagStep {
  std::string verb;
  std::string argument;
};

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Blank parts are dropped, so "ldown 120,80; ; move 220,140" gives two steps. The verb ends at the
// first blank; a part without one gets an empty argument.
std::vector<tagStep> SplitSteps(const std::string& script) {
  std::vector<tagStep> steps;
  std::stringstream stream(script);
  std::string part;
  while (std::getline(stream, part, ';')) {
    part = Trimmed(part);
    if (part.empty()) continue;
    const std::size_t blank = part.find(' ');
    steps.push_back({part.substr(0, blank), blank == std::string::npos ? std::string() : Trimmed(part.substr(blank))});
  }
  return steps;
}

const tagMouseStep* FindMouseStep(const std::string& verb) {
  for (const tagMouseStep& step : kMouseSteps)
    if (verb == step.name) return &step;
  return nullptr;
}

// Returns 0 for an unknown name, which StepIsValid takes as a refusal.
UINT FindKey(const std::string& name) {
  for (const tagKeyName& entry : kKeys)
    if (name == entry.name) return entry.key;
  return 0;
}

bool ReadPoint(const std::string& text, int& x, int& y) {
  char tail = 0;
  // The extra %c catches trailing text: "120,80" reads two fields, "120,80x" reads three and is
  // refused. The upper bound keeps each coordinate positive in the signed 16-bit halves of the
  // message's LPARAM.
  return std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &tail) == 2 && x >= 0 && y >= 0 && x <= 0x7FFF && y <= 0x7FFF;
}

bool ReadCommand(const std::string& text, UINT& id) {
  unsigned value = 0;
  char tail = 0;
  // WM_COMMAND carries the id in the low word of its WPARAM, so a larger value would spill into
  // the notification code.
  if (std::sscanf(text.c_str(), "%u%c", &value, &tail) != 1 || value == 0 || value > 0xFFFF) return false;
  id = value;
  return true;
}

bool IsKeyVerb(const std::string& verb) { return verb == "key" || verb == "keydown" || verb == "keyup"; }

bool StepIsValid(const tagStep& step) {
  int x = 0, y = 0;
  UINT id = 0;
  if (FindMouseStep(step.verb)) return ReadPoint(step.argument, x, y);
  if (IsKeyVerb(step.verb)) return FindKey(step.argument) != 0;
  if (step.verb == "command") return ReadCommand(step.argument, id);
  return false;
}

void DispatchPending() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The buttons held after `message`, as the mouse's flags carry them.
WPARAM ButtonsAfter(UINT message, WPARAM buttons) {
  // Windows sends a double click in place of the second press, so it also counts as the button
  // going down.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) return buttons | MK_LBUTTON;
  if (message == WM_LBUTTONUP) return buttons & ~MK_LBUTTON;
  if (message == WM_RBUTTONDOWN) return buttons | MK_RBUTTON;
  if (message == WM_RBUTTONUP) return buttons & ~MK_RBUTTON;
  return buttons;
}

}  // namespace

bool CheckEditorInput(const std::string& script, std::string& problem) {
  const std::vector<tagStep> steps = SplitSteps(script);
  if (steps.empty()) {
    problem = "no input";
    return false;
  }
  for (const tagStep& step : steps) {
    if (StepIsValid(step)) continue;
    problem = step.verb + " " + step.argument;
    return false;
  }
  return true;
}

void SendEditorInput(CTavolexView& view, const std::string& script) {
  WPARAM buttons = 0;
  view.SetFocus();
  for (const tagStep& step : SplitSteps(script)) {
    if (const tagMouseStep* mouse = FindMouseStep(step.verb)) {
      int x = 0, y = 0;
      ReadPoint(step.argument, x, y);
      // A press carries its own button, a release the buttons still held after it.
      const WPARAM after = ButtonsAfter(mouse->message, buttons);
      WPARAM flags = after;
      // GetKeyState returns a negative value while the key is down.
      if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
      if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
      view.SendMessage(mouse->message, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
      buttons = after;
    } else if (IsKeyVerb(step.verb)) {
      const UINT key = FindKey(step.argument);
      // "key" passes both tests and so sends down, then up; "keydown" and "keyup" each pass one.
      if (step.verb != "keyup") platform::ui::InjectKey(key, true);
      if (step.verb != "keydown") platform::ui::InjectKey(key, false);
    } else {
      UINT id = 0;
      ReadCommand(step.argument, id);
      view.SendMessage(WM_COMMAND, id, 0);
    }
    // SendMessage has handled its own message by now; this handles what was posted meanwhile, so
    // the next step meets an idle view.
    DispatchPending();
  }
}
