/*
 * Renders four printer and data link dialogs, each over a sample project built afresh for that one
 * picture. CPrintLinkProject writes the sample values straight into the project's print events,
 * printer settings and link block, and RenderModal turns the dialog into the PNG. In each function
 * the project is declared before the dialog, so the data the dialog points to is still there when
 * the dialog is destroyed.
 */
#include "tools/tvx/RenderPrintLinkDialogs.h"

#include <cstring>

#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/dialogs/DlgCustomPrintNodeEdit.h"
#include "datafeatures/dialogs/DlgCustomPrintPrinterSet.h"
#include "datafeatures/dialogs/DlgCustomPrintSettings.h"
#include "datafeatures/dialogs/DlgDataLinkSettingEdit.h"
#include "project/Project.h"
#include "project/ScreensList.h"
#include "tools/tvx/ShownProject.h"

namespace {

// FX2N's register types D and C, and its coil types X and M.
constexpr BYTE kSampleRegisterD = 0;
constexpr BYTE kSampleRegisterC = 2;
constexpr BYTE kSampleCoilX = 0;
constexpr BYTE kSampleCoilM = 5;

// The sample project: two print events and three data links, its first screen being edited.
class CPrintLinkProject : public CShownProject {
 public:
  CPrintLinkProject() {
    CProject& project = Get();
    project.SetActiveScreen(project.GetScreensList()->GetFirstScreen());
    CCustomPrintMG& print = *project.GetCustomPrintMG();
    for (int event = 0; event < 2; ++event) print.InsertNode(new CCustomPrintNode(&project, project.GetDevice()), -1);
    // A reference into node 0 itself, so the lines below fill the project's own record; node 1
    // stays as its constructor made it.
    CCustomPrintNode::tagPrintEvent& first = print.GetNode(0)->GetRecord();
    // Data type 1, address 10, condition 5 and value 7 make the event D10 >= 7. D is 1 here but 0
    // in the data links' numbering.
    first.dataType = 1;
    first.address = 10;
    first.condition = 5;
    first.value[0] = 7;
    CCustomPrintNode::tagPrintLine& line = first.lines[0];
    line.flags = CDlgCustomPrintNodeEdit::kHasVariable | CDlgCustomPrintNodeEdit::kHasPreamble |
                 CDlgCustomPrintNodeEdit::kHasPostfix | CDlgCustomPrintNodeEdit::kLineFeed;
    line.dataType = 1;
    line.address = 200;
    line.integerPlaces = 5;
    std::strcpy(line.preamble, "Level ");
    std::strcpy(line.postfix, " mm");
    // A line feed without variable or text gives the blank line.
    first.lines[1].flags = CDlgCustomPrintNodeEdit::kLineFeed;
    print.UpdateHeaderCount();
    CCustomPrintMG::tagPrintSettings& settings = print.GetSettings();
    settings.port = 1;
    settings.baudRate = 19200;
    settings.parity = 2;
    tagDataLinkBlock& links = *project.GetDataLinkMG()->GetSettings();
    links.enable = 1;
    // Slots 0, 1, 3 and 4 are filled and slot 2 is left alone, so the used links have a gap. This
    // one goes from D100 to C7.
    links.links[0] = Link(3, 1, kSampleRegisterD, 100, kSampleRegisterC, 7);
    links.links[1] = Link(1, 0, kSampleCoilX, 10, kSampleCoilM, 20);
    links.links[3] = Link(1, 5, kSampleRegisterD, 300, kSampleRegisterD, 400);
    // The longest variable type the list shows.
    links.links[4] = Link(1, 4, kSampleRegisterD, 500, kSampleRegisterD, 600);
  }

 private:
  // Fields not set here stay zero through the empty braces. Every link runs from station 1 to
  // station 2 on port 1, and each address is stored twice, as plain and as device address.
  static tagDataLinkItem Link(BYTE flags, BYTE varType, BYTE sourceType, WORD source, BYTE destType, WORD dest) {
    tagDataLinkItem link{};
    link.flags = flags;
    link.varType = varType;
    link.srcStation = 1;
    link.srcType = sourceType;
    link.srcAddress = link.srcDeviceAddress = source;
    link.dstPort = 1;
    link.dstStation = 2;
    link.dstType = destType;
    link.dstAddress = link.dstDeviceAddress = dest;
    return link;
  }
};

}  // namespace

bool RenderPrinterSet(const std::string& png) {
  CPrintLinkProject project;
  CDlgCustomPrintPrinterSet dialog(project.Get().GetCustomPrintMG());
  return RenderModal(dialog, png);
}

bool RenderDataLink(const std::string& png) {
  CPrintLinkProject project;
  CDlgDataLinkSettingEdit dialog(&project.Get());
  return RenderModal(dialog, png);
}

// The first event being edited: D10 >= 7 prints "Level D200 mm" and a blank line.
bool RenderPrintEvent(const std::string& png) {
  CPrintLinkProject project;
  // The dialog gets the address of the record itself, not of a copy.
  CDlgCustomPrintNodeEdit dialog(&project.Get().GetCustomPrintMG()->GetNode(0)->GetRecord());
  return RenderModal(dialog, png);
}

// The list of the two events.
bool RenderPrintList(const std::string& png) {
  CPrintLinkProject project;
  CDlgCustomPrintSettings dialog(&project.Get());
  return RenderModal(dialog, png);
}
