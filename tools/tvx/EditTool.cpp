/*
 * Runs editing operations from the command line against one page of a project, then lists the
 * page's controls, draws it when asked and writes the project out. RunEdit checks the arguments
 * and passes each operation to one CEditSession, which keeps the page, the undo records and the
 * clipboard bytes for the whole run. Operations therefore build on each other: a selection comes
 * before a move, a copy before a paste. A refused operation turns the exit status to 1 and the run
 * goes on; an unknown one ends it before the project is saved.
 */
#include "tools/tvx/EditTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/ControlsClipboard.h"
#include "editor/TavolexAppState.h"
#include "platform/win/Thread.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/RenderScreen.h"

namespace {

constexpr char kUsage[] = "usage: tvx edit IN.RVLM OUT.RVLM --screen N OP... [--png OUT.png]\n";

// kUnknown also covers a known operation whose value cannot be read, such as move=5 without a
// second number.
enum class Outcome { kDone, kRefused, kUnknown };

struct tagCommand {
  const char* name;
  int value;
};

const tagCommand kAlignments[] = {{"align-left", 2200},   {"align-right", 1220},  {"align-top", 2201},
                                  {"align-bottom", 2202}, {"align-center", 2203}, {"align-middle", 2204}};
const tagCommand kSizes[] = {{"same-width", 1}, {"same-height", 2}, {"same-size", 3}};
// (end, step) of the z-order commands.
struct tagOrder {
  const char* name;
  int end, step;
};
// Each entry sets one of the two numbers and leaves the other 0: "front" passes (1, 0), "forward"
// passes (0, 1).
const tagOrder kOrders[] = {{"front", 1, 0}, {"back", -1, 0}, {"forward", 0, 1}, {"backward", 0, -1}};

class CEditSession {
 public:
  // The page is held by reference and handed to the undo recorder by address, so it has to outlive
  // the session.
  explicit CEditSession(CScreenBase& screen) : m_screen(screen) { m_undo.SetScreen(&screen); }

  Outcome Run(const std::string& op) {
    const std::size_t equals = op.find('=');
    // Only the first '=' splits, so paste-text=a=b has the value "a=b". Without one, `equals` is
    // npos and substr takes the whole text as the name.
    const std::string name = op.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : op.substr(equals + 1);
    for (const tagCommand& command : kAlignments)
      if (name == command.name) return Changed([&] { return m_screen.AlignSelection(command.value); });
    for (const tagCommand& command : kSizes)
      if (name == command.name) return Changed([&] { return m_screen.MakeSameSize(command.value); });
    for (const tagOrder& order : kOrders)
      if (name == order.name) return Done(m_screen.ReorderSelected(order.end, order.step));
    // The comma runs the call first and judges by the selection afterwards: on a page with no
    // controls to select, this is refused.
    if (name == "select-all") return m_screen.SelectAll(), Done(m_screen.GetSelection().GetCount() > 0);
    if (name == "clear-selection") return m_screen.ClearSelection(nullptr), Outcome::kDone;
    if (name == "select") return Select(value);
    if (name == "move") return Move(value);
    if (name == "space-horizontal" || name == "space-vertical")
      return Changed([&] { return m_screen.SpaceSelection(name == "space-vertical"); });
    if (name == "group") return m_screen.GroupSelected(), Done(m_screen.GetSelection().GetCount() > 0);
    if (name == "ungroup") return m_screen.UngroupSelected(), Done(m_screen.GetSelection().GetCount() > 0);
    if (name == "delete") return Delete();
    if (name == "copy" || name == "cut") return Copy(name == "cut");
    // Copy fills m_clipboard before the file is written, so a later paste takes the same record
    // even when the write failed.
    if (name == "copy-to")
      return Copy(0) == Outcome::kDone && WriteFile(value.c_str(), m_clipboard) ? Outcome::kDone : Outcome::kRefused;
    if (name == "paste") return Paste(m_clipboard);
    if (name == "paste-from") return PasteFrom(value);
    if (name == "paste-text") return PasteText(value);
    if (name == "multi-copy") return MultipleCopy(value);
    if (name == "undo") return Done(m_undo.Undo());
    if (name == "redo") return Done(m_undo.Redo());
    return Outcome::kUnknown;
  }

 private:
  static Outcome Done(int done) { return done ? Outcome::kDone : Outcome::kRefused; }
  // Recorded before the change; a step that changed nothing takes its entry back, as the
  // view does after a drag.
  template <typename Change>
  Outcome Changed(Change&& change) {
    const int recorded = m_undo.RecordModify();
    // The entry is dropped only if RecordModify made one; otherwise the entry of an earlier
    // operation would be lost.
    if (!change() && recorded) m_undo.DropLastUndo();
    // The outcome follows the selection, not the change: aligning controls that are already
    // aligned still counts as done, while any change with nothing selected is refused.
    return Done(m_screen.GetSelection().GetCount() > 0);
  }

  // Replaces the selection. For "3,7" strtol reads 3 and stops at the comma, the cursor steps over
  // it, and the next round reads 7 and ends. An empty list leaves nothing selected and is refused;
  // an id that is not found stops the loop with the earlier ones still selected.
  Outcome Select(const std::string& ids) {
    m_screen.ClearSelection(nullptr);
    const char* cursor = ids.c_str();
    while (*cursor) {
      char* end = nullptr;
      const long id = std::strtol(cursor, &end, 10);
      // No digits were read, so the cursor could not advance.
      if (end == cursor) return Outcome::kUnknown;
      CControlBase* control = m_screen.FindControlById(static_cast<int>(id));
      if (!control) {
        std::fprintf(stderr, "tvx: no control %ld\n", id);
        return Outcome::kRefused;
      }
      m_screen.SelectControl(control);
      cursor = *end == ',' ? end + 1 : end;
    }
    m_screen.MarkSelection(nullptr, 0);
    return Done(m_screen.GetSelection().GetCount() > 0);
  }

  Outcome Move(const std::string& value) {
    int dx = 0, dy = 0;
    if (std::sscanf(value.c_str(), "%d,%d", &dx, &dy) != 2) return Outcome::kUnknown;
    return Changed([&] { return m_screen.MoveSelected(dx, dy); });
  }

  Outcome Delete() {
    if (!m_screen.GetSelection().GetCount()) return Outcome::kRefused;
    // Recorded before the deletion, while the selected controls are still on the page.
    m_undo.RecordDeleteSelected();
    if (!m_screen.DeleteSelected()) std::printf("  locked controls stay\n");
    return Outcome::kDone;
  }

  // The record the editor puts on the clipboard, so a file `copy-to` writes pastes in the
  // editor and the other way round.
  Outcome Copy(int cut) {
    if (!m_screen.GetSelection().GetCount()) return Outcome::kRefused;
    if (cut) m_undo.RecordCutSelected();
    m_clipboard = controls_clipboard::BuildRecord(m_screen, cut, GetCurrentThreadId());
    return Done(!m_clipboard.empty());
  }

  Outcome Paste(const Bytes& record) {
    // Pasting is recorded afterwards, the reverse of Delete, since the new controls have to exist
    // first. A refused paste returns before that and adds no undo entry.
    if (!controls_clipboard::PasteRecord(m_screen, record.data(), record.size(), GetCurrentThreadId()))
      return Outcome::kRefused;
    m_undo.RecordAddSelected();
    return Outcome::kDone;
  }

  Outcome PasteFrom(const std::string& path) {
    Bytes payload;
    if (!ReadFile(path.c_str(), payload)) return Outcome::kRefused;
    return Paste(payload);
  }

  Outcome PasteText(const std::string& text) {
    if (!m_screen.PasteText(text.c_str())) return Outcome::kRefused;
    m_undo.RecordAddSelected();
    return Outcome::kDone;
  }

  Outcome MultipleCopy(const std::string& value) {
    int columns = 0, rows = 0, step = 0, dx = 0, dy = 0;
    const int read = std::sscanf(value.c_str(), "%dx%d:%d:%d,%d", &columns, &rows, &step, &dx, &dy);
    // "3x2:1" fills three fields and "3x2:1:10,5" all five; four would mean DX without DY. The
    // limits on the step let its absolute value fit the WORD passed below.
    if ((read != 3 && read != 5) || columns < 1 || rows < 1 || step < -0xFFFF || step > 0xFFFF)
      return Outcome::kUnknown;
    if (!m_screen.GetSingleSelected()) return Outcome::kRefused;
    // The sign goes in as a flag and the size apart from it: a step of -2 passes 0 and 2.
    m_screen.MultipleCopy(columns, rows, dx, dy, step >= 0, 1, static_cast<WORD>(step < 0 ? -step : step));
    m_undo.RecordAddSelected();
    return Outcome::kDone;
  }

  CScreenBase& m_screen;
  COperateCtrl m_undo;
  Bytes m_clipboard;
};

void PrintPage(CScreenBase& screen) {
  for (auto* node = screen.GetZOrder().GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    std::printf("  control %d type %d at %d,%d size %dx%d%s\n", control->GetID(), control->GetType(), control->GetX(),
                control->GetY(), control->GetWidth(), control->GetHeight(), control->IsSelected() ? " selected" : "");
  }
}

}  // namespace

// Here argv[0] is the input file, argv[1] the output file, argv[2] "--screen" and argv[3] the page
// index; operations start at argv[4].
int RunEdit(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[2], "--screen") != 0) {
    std::fprintf(stderr, kUsage);
    return 2;
  }
  char* end = nullptr;
  const long screenIndex = std::strtol(argv[3], &end, 10);
  // A character left after the number, as in "3x", is a usage error.
  if (*end || screenIndex < 0) {
    std::fprintf(stderr, kUsage);
    return 2;
  }
  std::vector<std::string> ops;
  const char* png = nullptr;
  // --png may stand anywhere among the operations; if it is given twice, the last path counts.
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, kUsage);
        return 2;
      }
      png = argv[++i];
    } else {
      ops.emplace_back(argv[i]);
    }
  }
  if (ops.empty()) {
    std::fprintf(stderr, kUsage);
    return 2;
  }
  PrepareForNewControls();
  CProject project;
  Bytes bytes;
  if (!Load(argv[0], project, bytes)) return 1;
  CScreensList* screens = project.GetScreensList();
  CScreenBase* screen = screens ? screens->GetScreenAt(static_cast<int>(screenIndex)) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "tvx: no screen %s\n", argv[3]);
    // `project` is a local object, so the application's pointer is cleared here and on the later
    // exits before it is destroyed.
    theApp.SetCurrentProject(nullptr);
    return 1;
  }
  CEditSession session(*screen);
  int status = 0;
  for (const std::string& op : ops) {
    const Outcome outcome = session.Run(op);
    if (outcome == Outcome::kUnknown) {
      std::fprintf(stderr, "tvx: unknown operation %s\n%s", op.c_str(), kUsage);
      theApp.SetCurrentProject(nullptr);
      return 2;
    }
    std::printf("%s: %s\n", op.c_str(), outcome == Outcome::kDone ? "done" : "not done");
    if (outcome == Outcome::kRefused) status = 1;
  }
  PrintPage(*screen);
  // A drawing that fails sets the status, but the project is still saved.
  if (png && DrawPage(*screen, png) != 0) status = 1;
  const Bytes saved = SaveAsTheEditorLeavesIt(project);
  theApp.SetCurrentProject(nullptr);
  if (!WriteProject(argv[1], saved)) return 1;
  return status;
}
