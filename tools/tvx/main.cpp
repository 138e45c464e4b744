// tvx: looking at and checking the system by hand. One subcommand per task.
#include <cstdio>
#include <cstring>

#include "editor/EditorRun.h"
#include "editor/TavolexApp.h"
#include "tools/tvx/CloudTools.h"
#include "tools/tvx/CommListTool.h"
#include "tools/tvx/CompileErrorsTool.h"
#include "tools/tvx/FakePanelTool.h"
#include "tools/tvx/DemoDialog.h"
#include "tools/tvx/DemoFrame.h"
#include "tools/tvx/EditTool.h"
#include "tools/tvx/ExportTool.h"
#include "tools/tvx/FirmwareRecord.h"
#include "tools/tvx/FirmwareUpdate.h"
#include "tools/tvx/Glyphs.h"
#include "tools/tvx/HexToBinTool.h"
#include "tools/tvx/IapRtu.h"
#include "tools/tvx/IapTool.h"
#include "tools/tvx/KlpcTool.h"
#include "tools/tvx/ModbusFrame.h"
#include "tools/tvx/OutputFile.h"
#include "tools/tvx/PanelDownload.h"
#include "tools/tvx/PanelLink.h"
#include "tools/tvx/PlcAddr.h"
#include "tools/tvx/ProjectCompileTool.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/ReadBlocks.h"
#include "tools/tvx/RecipeBlockTool.h"
#include "tools/tvx/RenderDemo.h"
#include "tools/tvx/RenderDialog.h"
#include "tools/tvx/MessageBoxTool.h"
#include "tools/tvx/RenderProps.h"
#include "tools/tvx/RenderEditor.h"
#include "tools/tvx/RenderGdiDemo.h"
#include "tools/tvx/RenderKit.h"
#include "tools/tvx/RenderKitDemo.h"
#include "tools/tvx/RenderList.h"
#include "tools/tvx/RenderScreen.h"
#include "tools/tvx/RenderToolbar.h"
#include "tools/tvx/SimulationTool.h"
#include "tools/tvx/SimulateTool.h"

namespace {

// One row of the command table. The name is compared with the first argument as a whole and by
// case. The usage text begins with the name again, because the help prints it straight after "tvx
// "; a renamed subcommand needs both strings changed, or the help shows a name that main does not
// accept.
struct Subcommand {
  const char* name;
  const char* usage;
  // The arguments start after the subcommand's name, so argv[0] is the first real argument and not
  // a program name as in main. The returned value becomes the exit code of the process.
  int (*run)(int argc, char** argv);
};

// The help lists the rows in this order, and main takes the first row whose name matches, so a
// second row with the same name would be listed but not reached. A name that begins another one,
// as "render" begins "render-demo", is no conflict, since whole strings are compared. A new
// subcommand needs its row here and the header that declares its function; the help and the
// dispatch both read the table and need no change.
const Subcommand kSubcommands[] = {
    {"demo-dialog", "demo-dialog --png OUT.png | --show [--png OUT.png]   renders or shows a dialog with every standard control", RunDemoDialog},
    {"demo-frame", "demo-frame --show [--png OUT.png] [--lang en|zh] | --png OUT.png [--lang en|zh]   shows or renders a main window with the whole frame, an edit, a combo box and a drop target", RunDemoFrame},
    {"message-box", "message-box [--show] [--png OUT.png] [--icon error|question|warning|information] [--buttons ok|okcancel|yesno|yesnocancel] [--lang en|zh] TEXT   renders or shows a message box", RunMessageBox},
    {"glyphs", "glyphs --face FACE --size POINTS [--percent|--full] --png OUT.png   a panel font's glyphs on their cells",
     RunGlyphs},
    {"modbus-frame", "modbus-frame --station N --function F --address A --count C   prints a Modbus request frame", RunModbusFrame},
    {"read-blocks", "read-blocks [--registers LIST] [--coils LIST]   merges addresses (LIST: 100,101,200+40) into read blocks", RunReadBlocks},
    {"plc-addr", "plc-addr --plc PROTOCOL [--coil] ADDRESS   prints the device address, e.g. 0x0E00", RunPlcAddr},
    {"render-gdi-demo", "render-gdi-demo OUT.png   draws GDI shapes, pens, blits and text", RunRenderGdiDemo},
    {"render-demo", "render-demo OUT.png       draws Gdiplus shapes, brushes, pictures and text", RunRenderDemo},
    {"render-kit", "render-kit --png OUT.png | --show   renders or shows kit labels and buttons in each state", RunRenderKit},
    {"render", "render OUT.png [--record OUT.bin] [--load RECORD] [--page controls-1|controls-2|controls-3|controls-4|controls-5|controls-all|cover] [--lang en|zh]   draws a page with its controls", RunRenderScreen},
    {"render-editor", "render-editor [IN.RVLM] OUT.png [--screen N] [--input STEPS] [--save-as OUT.RVLM] [--lang en|zh] [--desktop WxH]   draws the editor's main window with no project, or with the project open on its current screen (or screen N); --input sends mouse and key steps to the screen's view first (\"ldown 120,80; move 220,140\"), --save-as saves the project after them; --desktop draws it as a screen of that size shows it (default 1920x1080)", RunRenderEditor},
    {"render-toolbar", "render-toolbar --png OUT.png   renders toolbar strips and bars with buttons in each state", RunRenderToolbar},
    {"render-props", "render-props IN.RVLM --screen N [--control ID[,ID...]] [--lang en|zh] [--expand] OUT.png | --each-type DIR | --show [--save OUT.RVLM]   draws the property page of a screen, a control or several controls; --show lets a person edit it", RunRenderProps},
    {"render-dialog", "render-dialog NAME [--lang en|zh] [--cut-texts] OUT.png   draws one of the system's dialogs (NAME: waiting, loading, download-settings, remote-progress, comm-settings, comm-settings-compact, usb-password, download-package, production, plc-bin, image-quality, annotation, about, splash, text-editor, color-picker, cloud-address, cloud-upload, cloud-upload-logged-in, project-settings, project-settings-longest, address-picker, coil-picker, password-pages, startup-picture, startup-picture-small, default-settings, edit-ui, screens-order, style-gallery, rename-style, ivrana, ivrana-about, status-bar, status-bar-disconnected, status-bar-900, status-bar-1100, status-bar-1280, status-bar-1600, attribute-pane, compile-errors, page-list, zoom, data-variable, save-trigger, alarm-editor, alarm-printer, alarm-list, save-item, save-list, printer-set, print-event, print-list, data-link, recipe-variable, recipe-variables, recipe-params, recipe-controls, text-list, text-list-plain, axis-horizontal, axis-vertical, display-condition, permission, curve-channels, history-curves, history-curves-dynamic, history-columns, picture-list, gif-library, gif-entry, sim-window, number-input, sim-data-settings, sim-settings, sim-settings-printer, pkg-waiting)", RunRenderDialog},
    {"text-fit", "text-fit [--lang en|zh]   draws every dialog and bar of render-dialog and lists the texts their controls cut (exit 1 when any)", RunTextFit},
    {"fwupdate", "fwupdate [--tool PROGRAM] [--port HIDPATH] [--loopback-panel]   runs the firmware update with the carried tool or PROGRAM", RunFirmwareUpdate},
    {"windows", "windows   lists the top-level windows of the other processes", RunListWindows},
    {"render-list", "render-list --png OUT.png   renders a kit report list with every column type", RunRenderList},
    {"new", "new --device TYPE [--plc PROTOCOL] [--sample [--pages N] [--alarms N]] OUT.RVLM   writes a new project for a panel model, its ports on that PLC; --sample: with every control type, its pages repeated up to N pages and its alarm up to N alarms", RunProjectNew},
    {"dump", "dump FILE.RVLM   header, device, screens and sections with their sizes", RunProjectDump},
    {"compile", "compile IN.RVLM OUT.bin   writes the download package; prints nodes, fonts, firmware, storage", RunProjectCompile},
    {"dump-package", "dump-package [--records] PACKAGE.bin   system block, screens with checksums checked, records, fonts; with --records the tables and extension sections", RunPackageDump},
    {"comm-list", "comm-list IN.RVLM          prints the rows of the communication address list", RunCommList},
    {"compile-errors", "compile-errors IN.RVLM --png OUT.png [--lang en|zh]   prints the project check's errors and renders their dialog", RunCompileErrors},
    {"set", "set IN.RVLM OUT.RVLM --screen N [--control ID] NAME=VALUE...   sets attributes, prints what changed", RunProjectSet},
    {"edit", "edit IN.RVLM OUT.RVLM --screen N OP... [--png OUT.png]   edits a page (select-all, align-left, copy, paste, multi-copy=3x2:2, delete, undo ...)",
     RunEdit},
    {"recipe-block", "recipe-block IN.RVLM OUT.RVLM --screen N [--recipe I] [--png OUT.png]   places a recipe's block of controls, prints each control's address",
     RunRecipeBlock},
    {"roundtrip", "roundtrip FILE.RVLM   loads and saves again; exit 0 when the bytes are identical", RunProjectRoundTrip},
    {"klpc", "klpc FILE.KLPC             lists the soft element comments of a PLC documentation file", RunKlpc},
    {"ports", "ports                      lists COM names with their paths and the attached panels", RunPorts},
    {"rtu", "rtu --tcp HOST:PORT | --serial DEVICE [--baud B] [--wait MS] HEX   sends one RTU frame (CRC appended), prints the reply", RunRtu},
    {"iap-rtu", "iap-rtu --serial DEV | --usb [--baud B] read SLAVE REG N | write SLAVE REG VALUE | flash-read WORDADDR N | flash-write WORDADDR HEX [--mask X,A] | poll holding|inputs SLAVE REG N | raw HEX [N]   one request of the firmware tool's Modbus master",
     RunIapRtu},
    {"iap", "iap --serial DEV | --usb [--baud B] enter | switch | download FILE | launch | meter-test | read OFFSET LEN OUT | load-hex FILE   runs one operation of the firmware tool's IAP session, printing each status text",
     RunIap},
    {"fw-record", "fw-record FILE   prints a firmware download record's header and frames and whether its CRC holds", RunFirmwareRecord},
    {"hex2bin", "hex2bin IN.hex OUT.bin   converts an Intel HEX file as the firmware tool does; prints base and length", RunHexToBin},
    {"download", "download --tcp HOST:PORT FILE | --serial DEVICE [--baud 115200] FILE   downloads a package or project to a panel",
     RunDownload},
    {"export", "export --exe|--product|--runtime|--bin|--upt [--password TEXT] FILE OUT   writes an export of a project or package",
     RunExport},
    {"fake-panel", "fake-panel --tcp HOST:PORT [--image OUT.bin]   a panel of the 2020 generation on Modbus/TCP for downloads; prints what it receives, writes the image when stopped",
     RunFakePanel},
    {"pkginfo", "pkginfo FILE   reads an exported executable, BIN file or USB upgrade file back", RunPackageInfo},
    {"mqtt-panel", "mqtt-panel --broker HOST:PORT PANELID   acts as the panel on the cloud relay: answers identify requests, prints what arrives", RunMqttPanel},
    {"mqtt-test", "mqtt-test --broker HOST:PORT PANELID   the relay's connection test: prints OK (exit 0) or TIMEOUT (exit 1)", RunMqttTest},
    {"cloud-login", "cloud-login [--server URL] [--cafile FILE | --insecure] USER   logs in to the cloud service, password on stdin", RunCloudLogin},
    {"cloud-upload", "cloud-upload IN.RVLM --server URL [--cafile FILE | --insecure] --user NAME   uploads a project to the cloud service, password on stdin; prints each step and the result",
     RunCloudUpload},
    {"modbus-slave", "modbus-slave --tcp PORT | --rtu DEVICE [--baud N] [--parity N|E|O] [--station N] [--seconds S]   serves a Modbus slave whose registers count up each second",
     RunModbusSlave},
    {"sim-run", "sim-run FILE.RVLM --tcp HOST:PORT | --serial DEVICE [--page N] [--seconds S] [--touch X,Y]... [--csv DIR]   runs a project's simulated communication, prints plan, state and values",
     RunSimRun},
    {"simulate", "simulate FILE.RVLM --tcp HOST:PORT | --serial DEVICE [--frames DIR --seconds S] [--touch X,Y]...   runs the simulation window on a project against a PLC, each redraw written into DIR",
     RunSimulate},
    {"render-kit-demo", "render-kit-demo OUT.png   draws through the kit's drawing surface: shapes, pictures, GIF, text", RunRenderKitDemo},
};

// Prints the whole table and returns the exit code for main to pass on, so that a caller can write
// `return Usage()`. The stream decides both where the list goes and what the code is: without an
// argument it is the answer to a wrong command line, on stderr, and with stdout it is the answer
// to a question.
int Usage(std::FILE* stream = stderr) {
  std::fprintf(stream, "usage: tvx SUBCOMMAND [ARGUMENTS]\n");
  // The usage text goes through %s and is not a format itself, so a percent sign in a row would be
  // printed as it stands.
  for (const Subcommand& subcommand : kSubcommands) std::fprintf(stream, "  tvx %s\n", subcommand.usage);
  // Anything but stderr counts as help that was asked for and gives 0. A shell script can
  // therefore tell a mistyped command, which gives 2, from `tvx --help`.
  return stream == stderr ? 2 : 0;
}

// The argument has to be one of the two words exactly; "--help=dump" or "-help" is not a request
// for help. strcmp does not take a null pointer, so main checks argc before each call.
bool AsksForHelp(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }

}  // namespace

// The order of the tests matters. An exported copy hands its untouched arguments to EditorMain
// before any of them is looked at here, so in such a copy "--help" or a subcommand's name has no
// meaning to this function, and a start without arguments does not end in the usage list. After
// that come the missing subcommand, the general help, and the search through the table.
int main(int argc, char** argv) {
  // The programs `tvx export` writes are copies of tvx: such a copy is the download,
  // production or PC runtime program it was made as, never the tool.
  if (CTavolexApp::IsExportedProgram()) return EditorMain(argc, argv);
  // The lines below read argv[1], so this test has to stand before them. A bare `tvx` has argc 1
  // and ends here with exit code 2.
  if (argc < 2) return Usage();
  // Holds for the help word alone. `tvx --help dump` has argc 3, goes on to the loop, matches no
  // row and ends as an unknown subcommand with exit code 2.
  if (argc == 2 && AsksForHelp(argv[1])) return Usage(stdout);
  // A plain search from the top: a row that matches ends the program's work inside the loop, so
  // the code after it runs only when no name matched.
  for (const Subcommand& subcommand : kSubcommands) {
    if (std::strcmp(argv[1], subcommand.name) != 0) continue;
    // Asked for, the usage is the answer, not a wrong command line.
    if (argc == 3 && AsksForHelp(argv[2])) {
      // Reached with exactly one argument after the name, as in `tvx dump --help`. With more
      // arguments, as in `tvx dump a.RVLM --help`, the word is passed to the subcommand like the
      // others. The subcommand is not run here, and the text goes to stdout.
      std::printf("usage: tvx %s\n", subcommand.usage);
      return 0;
    }
    // Gets the same shortened arguments as the subcommand and is called before it, thus before the
    // subcommand can print anything. Keep this order when adding steps here. The help answers
    // above return earlier and do not pass through this call.
    KeepReportsOffOutput(argc - 2, argv + 2);
    // Dropping two entries removes the program's and the subcommand's names: `tvx dump a.RVLM` has
    // argc 3 and arrives as argc 1 with argv[0] "a.RVLM". `tvx ports` arrives as argc 0, and
    // argv[0] is then the null pointer that closes main's array, so a subcommand has to look at
    // argc before it reads an argument. The result is returned unchanged, which the exit codes
    // named in the usage texts depend on.
    return subcommand.run(argc - 2, argv + 2);
  }
  // The name is quoted as typed, so an empty argument shows as ''. The message and the list after
  // it both go to stderr, which keeps them in order and leaves stdout empty for a caller that
  // reads it.
  std::fprintf(stderr, "tvx: unknown subcommand '%s'\n", argv[1]);
  return Usage();
}
