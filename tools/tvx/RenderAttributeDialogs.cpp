/*
 * Draws attribute dialogs to PNG files from sample data made on the spot. The functions share one
 * path: open a small project where the dialog needs one, fill the record the dialog edits,
 * construct the dialog on it, set any mode or choice, call InitModal, then let RenderModal draw it
 * and report success. Dialogs receive pointers to local records, so those are declared first and
 * outlive them. The GIF library is a process-wide instance, filled and emptied by a guard object.
 * Labels follow the interface language where a Chinese text is given.
 */
#include "tools/tvx/RenderAttributeDialogs.h"

#include <cstring>
#include <memory>

#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/CurveRecords.h"
#include "controls/PictureListSet.h"
#include "datafeatures/GifManagement.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "foundation/common/Language.h"
#include "platform/win/Collections.h"
#include "properties/DlgCoordinateParams.h"
#include "properties/DlgCurvesParams.h"
#include "properties/DlgCtrlDisplayVisibleSet.h"
#include "properties/DlgCtrlPermissionSet.h"
#include "properties/DlgGifDetail.h"
#include "properties/DlgGifManage.h"
#include "properties/DlgHistoryCurvesParams.h"
#include "properties/DlgHistoryListParams.h"
#include "properties/DlgPicList.h"
#include "properties/DlgTextList.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/SampleGif.h"
#include "tools/tvx/ShownProject.h"

namespace {

// Three states of a tank level, each in its colour, and the error text.
bool RenderTextList(const std::string& png, bool plain) {
  CShownProject project;
  CStringArray texts;
  CDWordArray colours;
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  const char* states[] = {chinese ? "\xB5\xCD" : "Low", chinese ? "\xD6\xD0" : "Middle", chinese ? "\xB8\xDF" : "High"};
  // COLORREF keeps red in the lowest byte, so 0x0000C0 is a dark red and 0x00A000 a green.
  const COLORREF shades[] = {0x00A000, 0x00A0E0, 0x0000C0};
  for (int i = 0; i < 3; ++i) {
    texts.Add(states[i]);
    // Plain mode still adds a colour, black, for each text: the two arrays are parallel and must
    // stay equally long.
    colours.Add(plain ? 0 : shades[i]);
  }
  // The error text goes in last, after the three states, with its own colour at the same index.
  texts.Add(CLanguage::GetInstance().LoadText(CDlgTextList::kDefaultErrorText));
  colours.Add(CDlgTextList::kErrorColour);
  CDlgTextList dialog(&texts, &colours, nullptr);
  // The mode is set before InitModal, so that the dialog is already plain when it initialises.
  if (plain) dialog.SetPlainMode();
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// Both axes share the scale 0 to 100 with main 10 and sub 2; they differ in the unit, the position
// value and the flag given to the dialog.
bool RenderAxis(const std::string& png, bool horizontal) {
  CShownProject project;
  tagCurveScale record;
  std::strcpy(record.unit, horizontal ? "s" : "mm");
  record.max = 100;
  record.min = 0;
  record.main = 10;
  record.sub = 2;
  record.displaySub = 1;
  record.position = horizontal ? 0 : 1;
  CDlgCoordinateParams dialog(nullptr, &record, horizontal, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// The project's library while a GIF dialog is drawn: a red-green-blue lamp (every frame
// chosen) and a two-frame fan, emptied again afterwards.
class CShownGifLibrary {
 public:
  CShownGifLibrary() {
    CGifManagement& library = CGifManagement::GetInstance();
    // Emptied first so that the lamp is entry 0 and the fan entry 1; the GIF dialogs below fetch
    // them by these indexes.
    library.RemoveAll();
    const std::array<BYTE, 12> palette = {255, 0, 0, 0, 170, 0, 0, 0, 255, 255, 255, 255};
    AddEntry(0, "Lamp", MakeSampleGif(palette, 3), {0, 1, 2});
    // The fan's frames are chosen in reverse order, 1 before 0, unlike the lamp's.
    AddEntry(1, "Fan", MakeSampleGif(palette, 2), {1, 0});
  }
  // Runs on every way out of the function that holds the guard, including an early return, so no
  // sample entry reaches the next dialog.
  ~CShownGifLibrary() { CGifManagement::GetInstance().RemoveAll(); }
  // A copy's destructor would empty the shared library while the first guard still needs it.
  CShownGifLibrary(const CShownGifLibrary&) = delete;
  CShownGifLibrary& operator=(const CShownGifLibrary&) = delete;

 private:
  static void AddEntry(BYTE kind, const char* description, const std::vector<BYTE>& gif,
                       std::initializer_list<WORD> chosen) {
    CWordArray frames;
    for (WORD frame : chosen) frames.Add(frame);
    CGifManagement::GetInstance().AddGif(kind, description, gif.data(), static_cast<UINT>(gif.size()), frames);
  }
};

// Three data-saving items on COM1's registers: the ones the history dialogs offer.
void AddDataSavingItems(CShownProject& project) {
  CHistoryDataMG* items = project.Get().GetHistoryDataMG();
  // Ends quietly without a manager; the callers check the manager and its count themselves before
  // they use an item.
  if (!items) return;
  const char* names[] = {"Temperature", "Pressure", "Level"};
  for (int i = 0; i < 3; ++i) {
    auto node = std::make_unique<CHistoryDataNode>();
    node->SetName(names[i]);
    node->Info().dataType = 1;
    node->Info().station = 1;
    // The items lie two registers apart: 100, 102 and 104.
    node->Info().address = 100 + 2 * i;
    // The manager takes ownership of the node; `node` is empty after this and must not be used
    // again.
    items->AppendNode(std::move(node));
  }
}

}  // namespace

bool RenderTextListDialog(const std::string& png) { return RenderTextList(png, false); }
bool RenderPlainTextListDialog(const std::string& png) { return RenderTextList(png, true); }
bool RenderHorizontalAxisDialog(const std::string& png) { return RenderAxis(png, true); }
bool RenderVerticalAxisDialog(const std::string& png) { return RenderAxis(png, false); }

// An enabled condition on COM2, station 3, the first coil type, address 12.
bool RenderDisplayConditionDialog(const std::string& png) {
  CShownProject project;
  BYTE record[8] = {1, 1, 3, 0, 12, 0, 0, 0};
  CDlgCtrlDisplayVisibleSet dialog(record, TRUE, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// Levels 1 and 3.
bool RenderPermissionDialog(const std::string& png) {
  // This dialog works on the one byte alone, so unlike the others here it is drawn without opening
  // a project.
  BYTE value = 0x85;
  CDlgCtrlPermissionSet dialog(&value, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// A new curve on the first page: its three channels, the second renamed and turned into a bit
// channel on COM2.
bool RenderCurveChannelsDialog(const std::string& png) {
  CShownProject project;
  CControlCurve curve(project.Get().GetScreensList()->GetScreenAt(0), 1);
  // A copy, so that the changes below reach the dialog's data and leave the curve's own record as
  // it was made.
  tagCurveData data = *curve.GetCurveData();
  // This reference points into the channel vector. The push_back calls further down may move the
  // elements, so everything done through `bit` has to stay above that loop.
  tagCurveChannel& bit = data.channels[1];
  std::strcpy(bit.name, CLanguage::GetInstance().IsChinese() ? "\xB1\xC3\xD4\xCB\xD0\xD0" : "Pump running");
  bit.port = 1;
  bit.varType = CDlgCurvesParams::kBitVarType;
  bit.dataType = 0;
  bit.minValue = -1;
  bit.maxValue = 2;
  // A channel of every other variable type, so that the longest type names are shown.
  constexpr DWORD kVarTypes = 8;
  // Adds six channels, for the types 2 to 7. Each starts as a full copy of the first channel,
  // taken before the push_back, and differs only in its type.
  for (DWORD varType = 2; varType < kVarTypes; ++varType) {
    tagCurveChannel channel = data.channels[0];
    channel.varType = varType;
    data.channels.push_back(channel);
  }
  CDlgCurvesParams dialog(&curve, &data, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// The library in choice mode with the fan preselected.
bool RenderGifLibraryDialog(const std::string& png) {
  CShownProject project;
  // Declared after the project and before the dialog, so on return the dialog goes first, then the
  // library is emptied, and the project closes last.
  CShownGifLibrary library;
  CDlgGifManage dialog(nullptr);
  // Entry 1 is the fan, by the order in which the guard adds its entries. The choice is made
  // before InitModal so that the dialog opens with it.
  dialog.SetCurrentGuid(&CGifManagement::GetInstance().GetAt(1)->guid);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// The lamp's entry: three frames, all chosen.
bool RenderGifEntryDialog(const std::string& png) {
  CShownProject project;
  CShownGifLibrary library;
  CWordArray frames;
  CDlgGifDetail dialog(&frames, nullptr);
  // When the entry cannot be set for editing, the function reports failure and no picture is
  // drawn.
  if (!dialog.SetEditGuid(&CGifManagement::GetInstance().GetAt(0)->guid)) return false;
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// A valve's three states, the open one with a picture file, and the error entry.
bool RenderPictureListDialog(const std::string& png) {
  CShownProject project;
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  // Three states and the error entry, which takes the last place, index 3, and is filled after the
  // loop.
  std::vector<tagPictureListEntry> entries(4);
  const char* texts[] = {chinese ? "\xB9\xD8" : "Closed", chinese ? "\xBF\xAA" : "Open", chinese ? "\xB9\xCA\xD5\xCF" : "Fault"};
  const COLORREF backs[] = {0xFFFFAA, 0xC0FFC0, 0xC0C0FF};
  for (int i = 0; i < 3; ++i) {
    entries[static_cast<std::size_t>(i)].text = texts[i];
    // Only the middle state gets a path, so the list shows an entry with a picture file beside
    // entries without one.
    entries[static_cast<std::size_t>(i)].path = i == 1 ? "/home/user/pictures/valve-open.png" : "";
    entries[static_cast<std::size_t>(i)].textColor = CDlgPicList::kStateColor;
    entries[static_cast<std::size_t>(i)].backColor = backs[i];
  }
  entries[3].text = CLanguage::GetInstance().LoadText(CDlgPicList::kDefaultErrorText);
  entries[3].textColor = CDlgPicList::kErrorColor;
  // The dialog takes the list in its written byte form, not as entries, so the entries must be
  // complete before this call.
  std::vector<BYTE> set = CPictureListSet::Write(entries);
  int count = 0;
  CDlgPicList dialog(&set, &count, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// Two columns: the temperature in red under its own title, the level in blue.
bool RenderHistoryColumnsDialog(const std::string& png) {
  CShownProject project;
  AddDataSavingItems(project);
  CHistoryDataMG* items = project.Get().GetHistoryDataMG();
  // The columns use items 0 and 2, so fewer than three items would make the lookup below run past
  // the end.
  if (!items || items->GetCount() < 3) return false;
  tagHistoryListData data;
  const struct {
    int item;
    const char* title;
    COLORREF colour;
  } columns[] = {{0, "Oven", 0x0000C0}, {2, "Level", 0xC00000}};
  for (const auto& column : columns) {
    tagHistoryListEntry entry;
    // A column refers to its item by node id, not by position. The id is read from the item held
    // by the manager, after it was appended.
    entry.nodeId = static_cast<DWORD>(items->GetNodeAt(column.item)->Info().nodeId);
    // The column title is independent of the item's name: item 0 is called Temperature but appears
    // as Oven.
    std::strcpy(entry.title, column.title);
    entry.colour = column.colour;
    data.entries.push_back(entry);
  }
  CDlgHistoryListParams dialog(nullptr, &data, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

namespace {

// Two channels: the temperature from 0 to 250 in red, the pressure from -1 to 6 in the
// default colour of its place; with the dynamic axis the maximum comes from COM1's D200.
bool RenderHistoryCurves(const std::string& png, bool dynamic) {
  CShownProject project;
  AddDataSavingItems(project);
  CHistoryDataMG* items = project.Get().GetHistoryDataMG();
  if (!items || items->GetCount() < 3) return false;
  tagHistoryCurveData data;
  const struct {
    int item;
    double min;
    double max;
    COLORREF colour;
  } channels[] = {{0, 0, 250, 0x0000C0}, {1, -1, 6, 0}};
  for (const auto& channel : channels) {
    tagHistoryCurveEntry entry;
    entry.nodeId = static_cast<DWORD>(items->GetNodeAt(channel.item)->Info().nodeId);
    entry.min = channel.min;
    entry.max = channel.max;
    entry.colour = channel.colour;
    data.entries.push_back(entry);
  }
  // Built in both cases but handed over only in dynamic mode. It stands before the dialog, which
  // receives its address and so must not outlive it.
  CControlHistoryCurve curve(nullptr, 1);
  tagHistoryCurveLinkRegs maximum;
  maximum.port = 0;
  maximum.station = 1;
  maximum.address = 200;
  curve.SetDynamicMaxLinkRegs(maximum);
  CDlgHistoryCurvesParams dialog(&data, nullptr);
  // Comes after the link registers are stored in the curve and before InitModal, so the dialog
  // starts with both the mode and the D200 link known.
  if (dynamic) dialog.SetDynamicMode(&curve, 1);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

}  // namespace

bool RenderHistoryCurvesDialog(const std::string& png) { return RenderHistoryCurves(png, false); }
bool RenderDynamicHistoryCurvesDialog(const std::string& png) { return RenderHistoryCurves(png, true); }
