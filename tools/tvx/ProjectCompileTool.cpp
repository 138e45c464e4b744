/*
 * Compiles a project to a package, lists what a package holds, and changes attributes of a page or
 * one of its controls from NAME=VALUE arguments. The compile and set commands prepare the editor
 * services, load the project, do their work, clear the application's current project and then
 * write the output, so a failure on the way leaves no new output. Setting works on attribute
 * lists: names are looked up in them, values go through a scratch list box or are typed in, and
 * snapshots before and after show what changed. Exit codes are 2 for wrong usage, 1 for a failure
 * and 0 for success.
 */
#include "tools/tvx/ProjectCompileTool.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/CompileExNode.h"
#include "devices/compiler/FirstGenerationImage.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/compiler/PackageReader.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "tools/tvx/DumpRecords.h"
#include "tools/tvx/DumpSections.h"
#include "editor/TavolexAppState.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Wnd.h"
#include "project/AttrList.h"
#include "project/AttributeBool.h"
#include "project/AttributeEnum.h"
#include "properties/AttrDspCreators.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/Project.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrPermissionAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScrSystemAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/CompileErrorsTool.h"
#include "tools/tvx/OutputFile.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/TerminalText.h"
#include "tools/tvx/WholeNumber.h"
#include "foundation/common/Language.h"

namespace {

// Projects of this type compile through their own two-call path below, get no node or screen
// listing, and are not held to a package limit.
constexpr int kFirstGenerationType = first_generation::kDeviceType;

// The lists that hold a page's or a control's attributes, in the order they are searched.
std::vector<CAttrList*> ListsOf(CScreenBase* screen, CControlBase* control) {
  // A control, when given, takes precedence and the page's lists are left out, so a name is looked
  // up in one or the other. The order matters: where two lists hold the same name, the earlier
  // list answers. An entry may be null, which the functions walking these lists allow for.
  if (control) {
    return {control->GetLayoutAttributes(), control->GetDisplayAttributes(), control->GetCustomAttributes(),
            control->GetDataAttributes(),   control->GetOtherAttributes(),   control->GetHideAttributes()};
  }
  return {screen->GetStyleAttributes(),      screen->GetCustomAttributes(),   screen->GetSystemAttributes(),
          screen->GetPermissionAttributes(), screen->GetCloudCoverAttributes(), screen->GetHideAttributes()};
}

// An attribute with its text at one moment. The pointer is borrowed from the project's lists, so
// it must not be used after the project is gone.
struct tagShownValue {
  CAttributeBase* attribute;
  std::string text;
};

// Passwords are never shown: the page's password levels and every attribute named so.
bool IsSecret(CAttributeBase* attribute, CScreenBase* screen) {
  // The first letter is left out of the search so that both "Password" and "password" match.
  const char* name = attribute->GetName();
  if (name && std::strstr(name, "assword")) return true;
  // These attributes are recognised by pointer, so they are masked whatever their names read in
  // the interface's language. Levels count from 1, not 0.
  CScrPermissionAttributes* permissions = screen->GetPermissionAttributes();
  if (!permissions) return false;
  for (int level = 1; level <= CScrPermissionAttributes::kLevelCount; ++level) {
    if (permissions->GetPasswordLevel(level) == attribute) return true;
  }
  return permissions->GetUSBUpdatePassword() == attribute;
}

// Flattens the lists into one sequence, in list order and then node order. Two snapshots can be
// compared place by place as long as no attribute is added to or removed from the lists between
// them.
std::vector<tagShownValue> Snapshot(const std::vector<CAttrList*>& lists) {
  std::vector<tagShownValue> values;
  for (CAttrList* list : lists) {
    if (!list) continue;
    for (CAttrList::Node* node = list->GetHeadNode(); node; node = node->pNext) {
      CString text;
      node->pItem->ToText(text);
      values.push_back({node->pItem, text.GetString()});
    }
  }
  return values;
}

// The first list that knows the name wins; a namesake in a later list cannot be reached by name.
// KnownNames uses the same lookup to leave such namesakes out.
CAttributeBase* FindNamedAs(const std::vector<CAttrList*>& lists, const std::string& name) {
  for (CAttrList* list : lists) {
    if (CAttributeBase* found = list ? list->FindAttribute(name.c_str()) : nullptr) return found;
  }
  return nullptr;
}

constexpr UINT kLastTextId = 0xFFFF;

// The interface's texts whose English text is `text`, so that a script written with the
// English names and choices runs the same under a Chinese interface. Empty under the English
// interface, where the text is taken as it is.
std::vector<std::string> InterfaceTextsOfEnglish(const std::string& text) {
  // The early return comes before the table is built, so an English interface does not pay for it.
  CLanguage& language = CLanguage::GetInstance();
  if (!language.IsChinese()) return {};
  // Built once, on the first call under a Chinese interface, because it tries 65535 text ids. It
  // is a multimap since several ids may share one English text while their Chinese texts differ.
  static const std::multimap<std::string, UINT> kIdsByEnglish = [&] {
    std::multimap<std::string, UINT> ids;
    for (UINT id = 1; id <= kLastTextId; ++id) {
      CString english;
      if (language.LoadEnglishText(english, id)) ids.emplace(english.GetString(), id);
    }
    return ids;
  }();
  // Every translation is returned, in no order of preference; callers try them one after another
  // until one matches.
  std::vector<std::string> texts;
  const auto [first, last] = kIdsByEnglish.equal_range(text);
  for (auto at = first; at != last; ++at) {
    CString chinese;
    if (language.LoadChineseText(chinese, at->second)) texts.emplace_back(chinese.GetString());
  }
  return texts;
}

// An attribute by its name in the interface's language or, failing that, in English.
CAttributeBase* FindNamed(const std::vector<CAttrList*>& lists, const std::string& name) {
  // The name as given is tried in all lists before any translation, so an exact name in the
  // interface's language cannot be overridden by an English reading of it.
  if (CAttributeBase* found = FindNamedAs(lists, name)) return found;
  for (const std::string& translated : InterfaceTextsOfEnglish(name))
    if (CAttributeBase* found = FindNamedAs(lists, translated)) return found;
  return nullptr;
}

// The names `tvx set` takes for these lists, in the interface's language, comma-separated.
std::string KnownNames(const std::vector<CAttrList*>& lists) {
  std::string names;
  for (CAttrList* list : lists) {
    if (!list) continue;
    for (CAttrList::Node* node = list->GetHeadNode(); node; node = node->pNext) {
      const char* name = node->pItem->GetName();
      // Keeps the listing true to what the lookup finds: a name is listed for the attribute that
      // FindNamedAs would return for it.
      if (!name || !*name || FindNamedAs(lists, name) != node->pItem) continue;  // unnamed or found first elsewhere
      if (!names.empty()) names += ", ";
      names += name;
    }
  }
  return names;
}

// The choices the attribute pane lists for an attribute chosen from a list (an Enum, a Bool,
// or a number picked by its place in a list), in their order; empty for one that is typed in.
std::vector<std::string> ChoicesOf(CAttributeBase& attribute, CComboBox& scratch, int& chosen) {
  // The choices are obtained by letting the attribute fill a real list box and reading its lines
  // back, so their order gives the indexes that SetChoice stores.
  const int type = attribute.GetType();
  const bool listed = type == CAttributeBase::kTypeEnum || type == CAttributeBase::kTypeBool ||
                      attribute.GetEditorCreator() == CAttrDspSelectCreator::GetInstance();
  chosen = -1;
  // An empty result sends the caller down the typed-value path; that also happens when the scratch
  // list box could not be created.
  if (!listed || scratch.GetSafeHwnd() == nullptr) return {};
  // One list box serves every attribute in turn, so the previous attribute's lines must go first
  // or they would count as choices of this one.
  scratch.ResetContent();
  attribute.FillEditor(&scratch, 1);
  // The attribute's own combo filler is a fallback for when FillEditor left the box empty. The
  // type test is what makes the downcast valid.
  if (scratch.GetCount() == 0 && type == CAttributeBase::kTypeEnum) static_cast<CAttributeEnum&>(attribute).FillCombo(&scratch);
  if (scratch.GetCount() == 0 && type == CAttributeBase::kTypeBool) static_cast<CAttributeBool&>(attribute).FillCombo(&scratch);
  std::vector<std::string> choices;
  for (int i = 0; i < scratch.GetCount(); ++i) {
    CString text;
    scratch.GetLBText(i, text);
    choices.emplace_back(text.GetString());
  }
  // Stays -1 when the filler selected nothing; SetChoice then reports an empty old value.
  chosen = scratch.GetCurSel();
  return choices;
}

// Strips spaces but not tabs or line breaks. For "  On " the first kept position is 2 and the last
// is 3, so two characters, "On", are taken. Text of nothing but spaces gives an empty string.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The choices are trimmed here but `wanted` is not, so callers pass it trimmed already. Among
// equal choices the first is taken.
int FindChoiceText(const std::vector<std::string>& choices, const std::string& wanted) {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (strcasecmp(Trimmed(choices[i]).c_str(), wanted.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

// The choice a value names: its shown text (any case, without the spaces around it; in
// English too) first, then its index.
int FindChoice(const std::vector<std::string>& choices, const char* value) {
  // Text goes before index because choices can themselves be numbers: with "2", "4", "8", the
  // value "2" picks index 0 by its text, while "1" matches no text and picks index 1, which is
  // "4".
  const std::string wanted = Trimmed(value);
  if (const int found = FindChoiceText(choices, wanted); found >= 0) return found;
  for (const std::string& translated : InterfaceTextsOfEnglish(wanted))
    if (const int found = FindChoiceText(choices, Trimmed(translated)); found >= 0) return found;
  long index = -1;
  // The range is checked as long, before the narrowing to int, so a huge number is refused rather
  // than wrapped into a valid index.
  if (!ParseWholeNumber(value, index) || index < 0 || index >= static_cast<long>(choices.size())) return -1;
  return static_cast<int>(index);
}

// Sets a listed attribute as its list in the pane would, adding the change to `changes`; false
// (with the reason said) when the value names none of its choices.
bool SetChoice(CAttributeBase& attribute, const std::vector<std::string>& choices, int before, const char* value,
               std::string& changes) {
  // Resolved before anything is stored, so a refused value leaves the attribute untouched.
  const int index = FindChoice(choices, value);
  const char* name = attribute.GetName() ? attribute.GetName() : "";
  if (index < 0) {
    std::string listed;
    for (const std::string& choice : choices) listed += (listed.empty() ? "" : ", ") + Trimmed(choice);
    PrintTextTo(stderr, "tvx: %s has no choice \"%s\"; its choices (by text or index from 0): %s\n", name, value,
                listed.c_str());
    return false;
  }
  // For a Bool the place in the list is the value itself: index 0 stores 0 and index 1 stores 1.
  // Other listed attributes receive the index as a 32-bit integer in a VARIANT.
  if (attribute.GetType() == CAttributeBase::kTypeBool) {
    attribute.SetBool(static_cast<SHORT>(index));
  } else {
    VARIANT chosen;
    VariantInit(&chosen);
    chosen.vt = VT_I4;
    chosen.lVal = index;
    attribute.SetValue(chosen);
  }
  // The attribute is set even when the choice is the current one, but then no change is noted.
  // `before` may be -1, hence the guard before it is used as a subscript.
  if (index != before)
    changes += std::string(name) + ": " + (before >= 0 ? Trimmed(choices[static_cast<std::size_t>(before)]) : "") +
               " -> " + Trimmed(choices[static_cast<std::size_t>(index)]) + "\n";
  return true;
}

// A number attribute takes a number typed whole: "1,5", "zz" or nothing would be stored as 1
// or 0 by the attribute's own reading of the text.
bool TakesTypedValue(CAttributeBase& attribute, const char* value) {
  // The parsed numbers are thrown away; what counts is whether the whole text parses. The caller
  // then hands the same text to SetFromText. A Bool gets here when its choice list came out empty.
  long whole = 0;
  double number = 0;
  switch (attribute.GetType()) {
    case CAttributeBase::kTypeBool:
    case CAttributeBase::kTypeInt:
      return ParseWholeNumber(value, whole);
    case CAttributeBase::kTypeDouble:
      return ParseDecimalNumber(value, number);
    default:
      return true;
  }
}

// Returns the first control on the page with this id, or null when there is none.
CControlBase* FindControl(CScreenBase* screen, int id) {
  for (auto* node = screen->GetControls().GetHead(); node; node = node->pNext) {
    if (node->pItem->GetID() == id) return node->pItem;
  }
  return nullptr;
}

// Reads the nodes that the compile left in the shared instance, so it is called after a compile
// and before the compile caches are cleared.
void PrintNodes() {
  const CCompileExDataMG& nodes = CCompileExDataMG::GetInstance();
  for (auto* node = nodes.GetNodes().GetHead(); node; node = node->pNext) {
    if (!node->pItem) continue;
    std::printf("  node at %u: type 0x%X%s, id %d, %u bytes\n", node->pItem->GetOffset(), node->pItem->GetType(),
                PackageNodeName(node->pItem->GetType()), node->pItem->GetID(), node->pItem->GetLength());
  }
}

void PrintScreens(const Bytes& package) {
  // The last header field read below is four bytes at 0xF0, so it ends at 0xF4; a shorter package
  // has no complete header to read.
  if (package.size() < 0xF4) return;
  const WORD screens = GetPackageU16(package.data() + 0xEE);
  const DWORD table = GetPackageU32(package.data() + 0xF0);
  // Each entry takes 16 bytes and must lie wholly inside the package. With the table at 512, entry
  // 2 needs 512 + 48 = 560 bytes. The 64-bit factor keeps the sum from wrapping when the table
  // offset is near the top of its 32-bit range.
  for (WORD i = 0; i < screens && table + 16ull * (i + 1) <= package.size(); ++i) {
    const BYTE* entry = package.data() + table + 16 * i;
    // A zero at offset 8 of the entry means the block is stored uncompressed; otherwise that field
    // is the figure printed after "compressed".
    std::printf("  screen %u: %u bytes, %s %u, crc 0x%04X, buffer %u words\n", i, GetPackageU32(entry + 4),
                GetPackageU32(entry + 8) ? "compressed" : "stored", GetPackageU32(entry + 8),
                GetPackageU16(entry + 12), GetPackageU16(entry + 14));
  }
}

}  // namespace

int CompileProject(CProject& project, Bytes& package) {
  if (project.GetDeviceType() == kFirstGenerationType) {
    // The image's addresses start at the editor's data address, which the editor has read
    // from its defaults by the time it compiles; without them every address would start at 0.
    CDefaultAttributes::GetInstance().LoadDefaults();
    // The first call, without a buffer, measures the image; the second fills a buffer of exactly
    // that size, and its result is what the caller gets.
    const int size = project.CompileFirstGeneration(nullptr, 0);
    if (size <= 0) return 0;
    package.resize(static_cast<std::size_t>(size));
    return project.CompileFirstGeneration(package.data(), static_cast<UINT>(size));
  }
  BYTE* image = nullptr;
  CString error;
  const int size = project.Compile(image, error);
  // Takes ownership before the result is checked, so the image is freed on the failure return as
  // well.
  std::unique_ptr<BYTE[]> owned(image);
  if (size <= 0 || !image) {
    PrintTextTo(stderr, "tvx: compile failed%s%s\n", error.IsEmpty() ? "" : ": ", error.GetString());
    return 0;
  }
  package.assign(image, image + size);
  return size;
}

std::string PackageTooLargeText(CDeviceBase* device, std::size_t size) {
  constexpr UINT kPackageTooLargeText = 308;
  if (!device || device->GetType() == kFirstGenerationType) return std::string();
  const DWORD maximum = device->GetMaxPackageSize();
  // A maximum of 0 means no limit, and a package of exactly the maximum size still fits.
  if (maximum == 0 || size <= maximum) return std::string();
  // FormatFileSize hands back an allocated string, which is owned here and freed after copying.
  // Its argument is 32 bits wide, so larger sizes are capped for the rounded figure, while the
  // byte count in parentheses stays exact.
  auto sizeText = [](std::size_t bytes) {
    char* text = nullptr;
    FormatFileSize(static_cast<DWORD>(std::min<std::size_t>(bytes, 0xFFFFFFFFu)), text);
    std::unique_ptr<char[]> owned(text);
    return std::string(text ? text : "") + " (" + std::to_string(bytes) + " bytes)";
  };
  // The loaded text serves as the format string, so in every language it must take two strings,
  // the package's size first and the limit second.
  CString said;
  said.Format(CLanguage::GetInstance().LoadText(kPackageTooLargeText), sizeText(size).c_str(),
              sizeText(maximum).c_str());
  std::string line = said.GetString();
  for (char& c : line)
    if (c == '\n') c = ' ';
  return line;
}

int RunPackageDump(int argc, char** argv) {
  const bool records = argc == 2 && std::strcmp(argv[0], "--records") == 0;
  if (argc != 1 && !records) {
    std::fprintf(stderr, "usage: tvx dump-package [--records] PACKAGE.bin\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  Bytes package;
  if (std::string reason; !ReadFile(path, package, reason)) {
    std::fprintf(stderr, "tvx: cannot read %s: %s\n", path, reason.c_str());
    return 1;
  }
  CString report;
  // The report is printed whether or not the package is whole, so a damaged package still shows
  // what could be read; the result decides the exit code.
  const int whole = ReadPackage(package.data(), static_cast<UINT>(package.size()), report, nullptr,
                                records ? DescribeControlRecord : nullptr);
  std::fputs(report.GetString(), stdout);
  if (records) DumpSections(package);
  return whole ? 0 : 1;
}

int RunProjectCompile(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tvx compile IN.RVLM OUT.bin\n");
    return 2;
  }
  // Checked before the project is loaded, so a bad output path costs no compile and the input
  // cannot be overwritten by its own package.
  if (!OutputPlaceExists("compile", argv[1]) || OutputIsInput("compile", argv[0], argv[1])) return 1;
  Prepare();
  CProject project;
  Bytes bytes;
  if (!LoadWhole(argv[0], project, bytes)) return 1;
  // As the document does: the compile runs only when the project check finds nothing.
  if (!CheckAndPrintErrors(project)) {
    // The project is a local object, so the application must stop pointing at it before this
    // function returns. The later exits do the same.
    theApp.SetCurrentProject(nullptr);
    return 1;
  }
  // Pictures are rendered for a project that has a place on disk, as the editor's are.
  CCompileExImageMG::GetInstance().SetProjectPath(argv[0]);
  Bytes package;
  const int size = CompileProject(project, package);
  WORD first = 0, second = 0;
  CDefaultAttributes::GetInstance().GetRequiredFirmware(first, second);
  int available = 0;
  DWORD records = 0;
  double days = 0;
  project.GetStorageEstimate(available, records, days);
  std::printf("package: %d bytes\n", size);
  std::printf("nodes: %d\n", CCompileExDataMG::GetInstance().GetNodeCount());
  // The screen table is read from the package itself, so it needs a successful compile, and a
  // first-generation image is not read this way.
  if (project.GetDeviceType() != kFirstGenerationType && size > 0) {
    PrintNodes();
    PrintScreens(package);
  }
  PrintCompileNotes(project.GetDevice());
  // The compile is whole: the editor's compile keeps such a package too, and its download
  // refuses it.
  if (const std::string tooLarge = PackageTooLargeText(project.GetDevice(), package.size()); !tooLarge.empty())
    PrintTextTo(stderr, "tvx compile: %s\n", tooLarge.c_str());
  std::printf("fonts: %d\n", CCompileExASCIIFontMG::GetInstance().GetNumberedCount());
  std::printf("firmware: %u.%u\n", first, second);
  std::printf("storage: %s, %lu records, %.0f days\n", available ? "yes" : "no", static_cast<unsigned long>(records),
              days);
  // Comes after the printing above, which still reads what the compile left behind.
  project.ClearCompileCaches();
  CCompileExImageMG::GetInstance().SetProjectPath("");
  theApp.SetCurrentProject(nullptr);
  // After a failed compile the figures have been printed but OUT is not touched. A package over
  // the limit does get written, with exit code 0; the message on stderr is the one sign of it.
  if (size <= 0) return 1;
  return WriteFile(argv[1], package) ? 0 : 1;
}

int RunProjectSet(int argc, char** argv) {
  // Five arguments are the least that can work: IN, OUT, --screen, N and one NAME=VALUE, which
  // also makes argv[4] valid to look at below.
  if (argc < 5 || std::strcmp(argv[2], "--screen") != 0) {
    std::fprintf(stderr, "usage: tvx set IN.RVLM OUT.RVLM --screen N [--control ID] NAME=VALUE...\n");
    return 2;
  }
  int next = 4;
  long screenIndex = -1;
  if (!ParseWholeNumber(argv[3], screenIndex) || screenIndex < 0 || screenIndex > 0xFFFF) {
    std::fprintf(stderr, "tvx: --screen %s is not a screen number\n", argv[3]);
    return 1;
  }
  long controlId = -1;
  if (std::strcmp(argv[next], "--control") == 0) {
    // With --control at position 4 and its id at 5, the first NAME=VALUE is at 6, so seven
    // arguments are needed.
    if (argc < 7) {
      std::fprintf(stderr, "usage: tvx set IN.RVLM OUT.RVLM --screen N [--control ID] NAME=VALUE...\n");
      return 2;
    }
    // The upper bound keeps the later cast to int from changing the number. A controlId left at -1
    // means the page itself is being set.
    if (!ParseWholeNumber(argv[next + 1], controlId) || controlId < 0 || controlId > 0x7FFFFFFF) {
      std::fprintf(stderr, "tvx: --control %s is not a control number\n", argv[next + 1]);
      return 1;
    }
    next += 2;
  }
  Prepare();
  CProject project;
  Bytes bytes;
  if (!Load(argv[0], project, bytes)) return 1;
  CScreenBase* screen =
      project.GetScreensList() ? project.GetScreensList()->GetScreenAt(static_cast<int>(screenIndex)) : nullptr;
  CControlBase* control = screen && controlId >= 0 ? FindControl(screen, static_cast<int>(controlId)) : nullptr;
  if (!screen || (controlId >= 0 && !control)) {
    std::fprintf(stderr, "tvx: no screen %s%s%s\n", argv[3], controlId >= 0 ? " or no control " : "",
                 controlId >= 0 ? argv[5] : "");
    theApp.SetCurrentProject(nullptr);
    return 1;
  }
  const std::vector<CAttrList*> lists = ListsOf(screen, control);
  // Must be taken before the first attribute is set, or the old values are lost.
  const std::vector<tagShownValue> before = Snapshot(lists);
  int status = 0;
  // A list attribute's choices come from its filler, which fills a list box as the pane's.
  CWnd scratchParent;
  // The list box is a child window and needs a parent, so a popup that is not shown is made for it
  // first.
  CComboBox scratch;
  if (scratchParent.CreateEx(0, nullptr, "choices", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr))
    scratch.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 300), &scratchParent, 100);
  std::vector<CAttributeBase*> chosenAttributes;
  std::string chosenChanges;  // said once the whole set is taken
  // A refused argument sets the status and the loop goes on, so one run reports every mistake in
  // the command line.
  for (int i = next; i < argc; ++i) {
    const char* equals = std::strchr(argv[i], '=');
    // The split is at the first equals sign, so a value may contain more of them: "Text=a=b" sets
    // Text to "a=b".
    const std::string given = equals ? std::string(argv[i], static_cast<std::size_t>(equals - argv[i])) : std::string();
    std::string name;
    std::string refused;
    // A name that cannot be converted is cleared and so ends in the same message as an unknown
    // one.
    if (equals && !SystemTextFromArgument(given.c_str(), false, name, refused)) name.clear();
    CAttributeBase* attribute = name.empty() ? nullptr : FindNamed(lists, name);
    if (!attribute) {
      std::fprintf(stderr, "tvx: no attribute %.*s\n", equals ? static_cast<int>(equals - argv[i]) : 0, argv[i]);
      PrintTextTo(stderr, "tvx: the %s has: %s\n", control ? "control" : "screen", KnownNames(lists).c_str());
      status = 1;
      continue;
    }
    // A control's texts take any character, as the attribute pane stores them; the page's are
    // kept in the code page alone.
    std::string value;
    // Checked before the conversion so that badly encoded input and a character missing from the
    // code page get different messages.
    if (const std::string bad = BytesNotUtf8(equals + 1); !bad.empty()) {
      std::fprintf(stderr, "tvx: the value of %s is not UTF-8: %s (the terminal must send UTF-8)\n", given.c_str(),
                   bad.c_str());
      status = 1;
      continue;
    }
    if (!SystemTextFromArgument(equals + 1, attribute->GetOwnerControl() != nullptr, value, refused)) {
      std::fprintf(stderr, "tvx: %s cannot hold \"%s\" (the project's code page has no such character)\n",
                   given.c_str(), refused.c_str());
      status = 1;
      continue;
    }
    int current = -1;
    const std::vector<std::string> choices = ChoicesOf(*attribute, scratch, current);
    if (choices.empty()) {
      if (!TakesTypedValue(*attribute, value.c_str())) {
        PrintTextTo(stderr, "tvx: %s takes a number; \"%s\" is none\n", given.c_str(), equals + 1);
        status = 1;
        continue;
      }
      // Nothing is printed here; a typed value's change shows up when the snapshots are compared.
      attribute->SetFromText(value.c_str());
      continue;
    }
    chosenAttributes.push_back(attribute);
    if (!SetChoice(*attribute, choices, current, value.c_str(), chosenChanges)) status = 1;
  }
  // The child window is destroyed before its parent.
  if (scratch.GetSafeHwnd() != nullptr) scratch.DestroyWindow();
  if (scratchParent.GetSafeHwnd() != nullptr) scratchParent.DestroyWindow();
  // A refused name or value leaves the output as it was: no half of what was asked is written.
  if (status != 0) {
    std::fprintf(stderr, "tvx: %s not written\n", argv[1]);
    theApp.SetCurrentProject(nullptr);
    return status;
  }
  PrintText("%s", chosenChanges.c_str());
  // Taken after all values are set, so it also catches attributes in these lists that a change
  // handler altered along with the one named.
  const std::vector<tagShownValue> after = Snapshot(lists);
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i].text == after[i].text) continue;
    // A listed attribute's change was said with its choices' texts.
    if (std::find(chosenAttributes.begin(), chosenAttributes.end(), after[i].attribute) != chosenAttributes.end()) continue;
    // Both the old and the new text are masked, so the output tells that a password changed but
    // not from what or to what.
    const bool secret = IsSecret(after[i].attribute, screen);
    PrintText("%s: %s -> %s\n", after[i].attribute->GetName() ? after[i].attribute->GetName() : "",
              secret ? "***" : before[i].text.c_str(), secret ? "***" : after[i].text.c_str());
  }
  // The bytes are made while the project is still the current one. Should saving give nothing,
  // WriteProject reports it and leaves OUT alone.
  const Bytes saved = SaveAsTheEditorLeavesIt(project);
  theApp.SetCurrentProject(nullptr);
  if (!WriteProject(argv[1], saved)) return 1;
  return status;
}
