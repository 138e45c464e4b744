/*
 * Prints what a package or a compiler device has to say in readable form. One function has the
 * section reader build a report and writes it to standard output, one turns a node type into a
 * short label, and one prints the compile notes a device holds. They share no state and can be
 * called in any order.
 */
#include "tools/tvx/DumpSections.h"

#include <cstdio>

#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/PackageSections.h"
#include "platform/win/String.h"
#include "tools/tvx/TerminalText.h"

void DumpSections(const std::vector<BYTE>& package) {
  CString report;
  ReadPackageSections(package.data(), static_cast<UINT>(package.size()), report);
  // Written with fputs, so a percent sign in the report is printed as it stands.
  std::fputs(report.GetString(), stdout);
}

const char* PackageNodeName(int type) {
  using Device = CDeviceCorvaneJVQ2020;
  switch (type) {
    case Device::kAlarmTableNode: return " (alarm table)";
    case Device::kHistoryTableNode: return " (data saving table)";
    case Device::kRecipeTableNode: return " (recipe table)";
    case Device::kStartupSectionNode: return " (start-up picture)";
    case Device::kNoLoadSectionNode: return " (no-load screens)";
    case Device::kRegisterAreaSectionNode: return " (register areas)";
    case Device::kEditLanguageSectionNode: return " (English edit screens)";
    case Device::kAutoPrintSectionNode: return " (automatic print)";
    case Device::kCustomPrintSectionNode: return " (custom print)";
    case Device::kPasswordJumpSectionNode: return " (password jumps)";
    case Device::kUSBPasswordSectionNode: return " (USB password)";
    case Device::kDataLinkSectionNode: return " (data links)";
    case Device::kHistoryTitleSectionNode: return " (data saving titles)";
    default: return "";
  }
}

void PrintCompileNotes(CDeviceBase* device) {
  auto* compiler = dynamic_cast<CDeviceCorvaneJVQ2020*>(device);
  // A null pointer or a device of another class gives null here, and nothing is printed.
  if (!compiler) return;
  for (const CString& note : compiler->GetCompileNotes()) PrintText("note: %s\n", note.GetString());
}
