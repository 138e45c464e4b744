/*
 * Keeps the favourite style and the list of further styles found in one folder, applies them to
 * controls and screens, and offers them in menus and a combo box. LoadFrom reads the favourite
 * first, because the scan that follows leaves out its file and drops styles that share its name.
 * Most calls then reach a style through GetStyle by index, while looks and names are saved to the
 * favourite alone. Menu commands are a base number plus the style's position in m_styles, so a
 * menu stays valid only as long as that list is unchanged.
 */
#include "editor/SystemCtrlsStyleMG.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/ResourceHelpers.h"
#include "foundation/common/XmlHelpers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileOperations.h"
#include "platform/win/StateFolders.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"

namespace {

// Counted from 0, so this is the sixth entry of the menu given to BuildMenus.
constexpr int kStylesPopupPosition = 5;
constexpr UINT kRenameCommand = 3201;
constexpr UINT kSaveAsCommand = 3202;
// This command and the next stand for the favourite in two different popups; BuildMenus also uses
// them to find those popups.
constexpr UINT kFavouriteGeneratedCommand = 2902;
constexpr UINT kFavouriteSetAllCommand = 3002;
constexpr UINT kRenameText = 7072;
constexpr UINT kSaveAsText = 7073;
constexpr UINT kContextSaveText = 7071;
constexpr UINT kSaveLookCommand = 2800;
constexpr UINT kFavouriteStyleCommand = 2801;
constexpr UINT kSystemStyleCommand = 2802;

bool HasXmlExtension(const std::filesystem::path& path) {
  // Compared in upper case, so "a.xml" and "A.Xml" both pass. The lambda takes an unsigned char
  // because toupper is undefined for negative values other than EOF.
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::toupper(c); });
  return extension == ".XML";
}

// The style files of the folder in name order, so the menus of every run list them alike. The
// folder and the names are the system's (code page) paths; the file system is asked in its own.
std::vector<std::string> ListStyleFiles(const std::string& folder, const std::string& favouriteName) {
  std::vector<std::string> names;
  std::error_code error;
  // Errors go to the error code instead of being thrown: a folder that cannot be opened gives an
  // empty list, and a failed step ends the scan with the names found so far.
  for (std::filesystem::directory_iterator entry(platform::NativePath(folder.c_str()), error), end;
       !error && entry != end; entry.increment(error)) {
    if (!entry->is_regular_file(error) || !HasXmlExtension(entry->path())) continue;
    const std::string name = platform::AnsiPathFromNative(entry->path().filename().string());
    if (name != favouriteName) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The popup of `menu` holding the command, searched one level down.
CMenu* PopupHolding(CMenu* menu, UINT command) {
  // Entries that open no popup give null and are passed over. GetMenuState answers -1 when the
  // popup does not have the command.
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
    CMenu* popup = menu->GetSubMenu(static_cast<int>(i));
    if (popup && popup->GetMenuState(command, MF_BYCOMMAND) != static_cast<UINT>(-1)) return popup;
  }
  return nullptr;
}

// Changes the text and keeps the command number. The flags carry no grey state, which is why
// PrepareContextMenu sets the enabled states after the texts.
void SetEntryText(CMenu* menu, UINT command, LPCSTR text) {
  menu->ModifyMenu(command, MF_BYCOMMAND | MF_STRING, command, text);
}

}  // namespace

CSystemCtrlsStyleMG& CSystemCtrlsStyleMG::GetInstance() {
  static CSystemCtrlsStyleMG library;
  return library;
}

// The favourite exists from construction on, so the methods use m_pFavourite without a null test.
// Before a load it has no name and no looks.
CSystemCtrlsStyleMG::CSystemCtrlsStyleMG() : m_pFavourite(std::make_unique<CSystemCtrlStyleSingle>()) {}

CSystemCtrlsStyleMG::~CSystemCtrlsStyleMG() = default;

void CSystemCtrlsStyleMG::Load() {
  CString folder;
  // The final slash matters: LoadFrom and GetFavouritePath append file names directly to the
  // folder.
  folder.Format("%s%s/", platform::DataFolder().c_str(), CLanguage::GetInstance().LoadText(kFolderText));
  LoadFrom(folder.GetString());
}

void CSystemCtrlsStyleMG::LoadFrom(LPCSTR folder) {
  m_folder = folder ? folder : "";
  m_styles.clear();
  // Mode 0700 gives access to the owner alone.
  platform::CreateFolderTree(platform::NativePath(m_folder), 0700);
  LoadFavourite();

  const std::string favouriteName = CLanguage::GetInstance().LoadText(kFavouriteFileText);
  for (const std::string& name : ListStyleFiles(m_folder.GetString(), favouriteName)) {
    auto style = std::make_unique<CSystemCtrlStyleSingle>();
    style->LoadFromFile((std::string(m_folder.GetString()) + name).c_str());
    const CString& styleName = style->GetName();
    // Names must be unique. The favourite wins over a further style, and among further styles the
    // one whose file name sorts first is kept.
    const bool known = styleName == m_pFavourite->GetName() ||
                       std::any_of(m_styles.begin(), m_styles.end(), [&](const auto& kept) { return kept->GetName() == styleName; });
    if (!known) m_styles.push_back(std::move(style));
  }

  CParametersBase& parameters = CParametersBase::GetInstance();
  const int chosen = parameters.GetUIParam(kNewControlStyleParam);
  // Resets the choice when its style is gone: 12 means index 3, which needs at least four further
  // styles. With three, 3 >= 3 holds and the parameter becomes 0. Values below 9 do not depend on
  // the list and stay.
  if (chosen >= kFirstFurtherStyleParam && chosen - kFirstFurtherStyleParam >= GetStyleCount()) {
    parameters.SetUIParam(kNewControlStyleParam, 0);
  }
}

// A favourite file that is missing is made from the program's default; when it cannot be
// written or read back, the default still serves this run from memory.
void CSystemCtrlsStyleMG::LoadFavourite() {
  const CString path = GetFavouritePath();
  m_pFavourite = std::make_unique<CSystemCtrlStyleSingle>();
  std::error_code error;
  // An existing file is taken as it is; the program's default comes in only when there is none.
  if (std::filesystem::exists(path.GetString(), error)) {
    m_pFavourite->LoadFromFile(path.GetString());
    return;
  }
  BYTE* block = nullptr;
  DWORD size = 0;
  // On failure the new favourite stays without a document, so later attempts to save a look or
  // rename it report failure.
  if (!LoadResourceDataLang(nullptr, kDefaultFavouriteResource, "XML", block, size, CLanguage::GetInstance().IsChinese())) {
    return;
  }
  // The block is owned here and must live until LoadXml has parsed it.
  const std::unique_ptr<BYTE[]> owner(block);
  std::unique_ptr<CXmlDocument> document = CreateXmlDocument();
  if (!document) return;
  document->LoadXml(reinterpret_cast<const char*>(block), static_cast<int>(size));
  document->Save(path.GetString());
  // The path is handed over even if the save above failed, so a later save of a look tries the
  // same file again.
  m_pFavourite->LoadFromDocument(std::move(document), path.GetString());
}

CString CSystemCtrlsStyleMG::GetFavouritePath() const {
  return m_folder + CLanguage::GetInstance().LoadText(kFavouriteFileText);
}

// Any negative index means the favourite. Callers must test for null, which stands for an index
// past the list.
const CSystemCtrlStyleSingle* CSystemCtrlsStyleMG::GetStyle(int index) const {
  if (index < 0) return m_pFavourite.get();
  if (index >= GetStyleCount()) return nullptr;
  return m_styles[static_cast<std::size_t>(index)].get();
}

// Turns the stored parameter into a style index: 1 to 8 give -1, the favourite; 9 gives 0 and 12
// gives 3. For 0 or less it returns 0 and leaves the index untouched.
int CSystemCtrlsStyleMG::NewControlStyleIndex(int parameter, int& index) {
  if (parameter <= 0) return 0;
  index = parameter >= kFirstFurtherStyleParam ? parameter - kFirstFurtherStyleParam : -1;
  return 1;
}

int CSystemCtrlsStyleMG::ApplyToControl(CControlBase* control, int index) const {
  const CSystemCtrlStyleSingle* style = GetStyle(index);
  return style && control ? style->ApplyToControl(control) : 0;
}

int CSystemCtrlsStyleMG::ApplyToScreen(CScreenBase* screen, int index) const {
  const CSystemCtrlStyleSingle* style = GetStyle(index);
  return style && screen ? style->ApplyToScreen(screen) : 0;
}

void CSystemCtrlsStyleMG::ApplySystemDefault(CControlBase* control) const {
  if (!control) return;
  // A new control of the same type and screen serves as the source of the default appearance and
  // is destroyed on return.
  const std::unique_ptr<CControlBase> fresh(CreateControl(control->GetType(), control->GetOwnerScreen(), 1, 0));
  if (!fresh) return;
  control->ApplyAppearanceFrom(*fresh);
  control->MarkModified();
}

void CSystemCtrlsStyleMG::ResetScreen(CScreenBase* screen) const {
  if (screen) screen->ResetBackground();
}

BOOL CSystemCtrlsStyleMG::SaveControlLook(CControlBase* control) { return m_pFavourite->SaveControlLook(control); }

BOOL CSystemCtrlsStyleMG::SaveScreenLook(CScreenBase* screen) { return m_pFavourite->SaveScreenLook(screen); }

int CSystemCtrlsStyleMG::RenameFavourite(LPCSTR name) { return m_pFavourite->Rename(name); }

// Copies the file on disk, not the document in memory, so a look whose save failed is missing from
// the copy. An existing target is overwritten, as the last argument of CopyFileA is FALSE.
BOOL CSystemCtrlsStyleMG::SaveFavouriteAs(LPCSTR path) const {
  std::error_code error;
  const CString favourite = GetFavouritePath();
  if (!path || !std::filesystem::exists(platform::NativePath(favourite), error)) return FALSE;
  return CopyFileA(favourite, path, FALSE) != FALSE;
}

void CSystemCtrlsStyleMG::GetFavouriteName(CString& out) const { out = m_pFavourite->GetName(); }

int CSystemCtrlsStyleMG::FitsTypes(const std::vector<WORD>& types, int index) const {
  const CSystemCtrlStyleSingle* style = GetStyle(index);
  return style ? style->FitsTypes(types) : 0;
}

int CSystemCtrlsStyleMG::HasScreenLook(int index) const {
  const CSystemCtrlStyleSingle* style = GetStyle(index);
  return style ? style->HasScreenLook() : 0;
}

void CSystemCtrlsStyleMG::BuildMenus(CMenu* menu) const {
  // The popup is fetched by position, so a menu with five entries or fewer is left unchanged.
  if (!menu || menu->GetMenuItemCount() <= static_cast<UINT>(kStylesPopupPosition)) return;
  CMenu* styles = menu->GetSubMenu(kStylesPopupPosition);
  if (!styles) return;
  const CString& name = m_pFavourite->GetName();
  CLanguage& language = CLanguage::GetInstance();
  CString text;
  text.Format(language.LoadText(kRenameText), name.GetString());
  SetEntryText(styles, kRenameCommand, text.GetString());
  text.Format(language.LoadText(kSaveAsText), name.GetString());
  SetEntryText(styles, kSaveAsCommand, text.GetString());

  CMenu* generated = PopupHolding(styles, kFavouriteGeneratedCommand);
  CMenu* setAll = PopupHolding(styles, kFavouriteSetAllCommand);
  if (generated) SetEntryText(generated, kFavouriteGeneratedCommand, name.GetString());
  if (setAll) SetEntryText(setAll, kFavouriteSetAllCommand, name.GetString());
  // Past 90 styles the commands would leave the ranges the view handles.
  const int listed = std::min(GetStyleCount(), kMaxMenuStyles);
  // Style 4 gets the commands 2914 and 3014, and the last possible one, 89, gets 2999 and 3099.
  // Entries are added without removing earlier ones, so a menu passed twice would list the styles
  // twice.
  for (int i = 0; i < listed; ++i) {
    LPCSTR styleName = m_styles[static_cast<std::size_t>(i)]->GetName().GetString();
    if (generated) generated->AppendMenu(MF_STRING, kFirstGeneratedStyleCommand + static_cast<UINT>(i), styleName);
    if (setAll) setAll->AppendMenu(MF_STRING, kFirstSetAllStyleCommand + static_cast<UINT>(i), styleName);
  }
}

void CSystemCtrlsStyleMG::BuildStylesPopup(CMenu* popup, const std::vector<WORD>& types, int greyAll, int screenMode) const {
  if (!popup) return;
  const int listed = std::min(GetStyleCount(), kMaxMenuStyles);
  for (int i = 0; i < listed; ++i) {
    const CSystemCtrlStyleSingle& style = *m_styles[static_cast<std::size_t>(i)];
    // In screen mode a style fits when its screen look has an assignment, otherwise when it has a
    // look for at least one of the types.
    const int fits = screenMode ? style.HasScreenLook() : style.FitsTypes(types);
    UINT flags = MF_STRING;
    if (greyAll || !fits) flags |= MF_GRAYED;
    // Styles that do not fit are greyed and not left out, so each entry's place still matches its
    // style index.
    popup->AppendMenu(flags, kFirstContextStyleCommand + static_cast<UINT>(i), style.GetName().GetString());
  }
}

void CSystemCtrlsStyleMG::PrepareContextMenu(CMenu* menu, CScreenBase* screen) const {
  if (!menu || !screen) return;
  const CString& name = m_pFavourite->GetName();
  CString text;
  text.Format(CLanguage::GetInstance().LoadText(kContextSaveText), name.GetString());
  SetEntryText(menu, kSaveLookCommand, text.GetString());
  SetEntryText(menu, kFavouriteStyleCommand, name.GetString());

  // No selected control means that the menu is about the screen itself.
  const bool screenMode = screen->GetSelection().GetHead() == nullptr;
  std::vector<WORD> types;
  bool canSave = true;
  bool favouriteFits = HasScreenLook(-1) != 0;
  if (!screenMode) {
    CArray<int, int> selected;
    screen->CollectSelectedTypes(selected);
    for (int i = 0; i < selected.GetSize(); ++i) types.push_back(static_cast<WORD>(selected[i]));
    // A selection that yields no types has nothing to save or restyle, so the three commands and
    // the further styles are all greyed.
    canSave = !types.empty();
    favouriteFits = canSave && FitsTypes(types, -1);
  }
  const UINT saveState = canSave ? MF_ENABLED : MF_GRAYED;
  menu->EnableMenuItem(kSaveLookCommand, MF_BYCOMMAND | saveState);
  menu->EnableMenuItem(kSystemStyleCommand, MF_BYCOMMAND | saveState);
  menu->EnableMenuItem(kFavouriteStyleCommand, MF_BYCOMMAND | (favouriteFits ? MF_ENABLED : MF_GRAYED));
  const UINT count = menu->GetMenuItemCount();
  // The further styles go into the popup of the last entry. If that entry has none,
  // BuildStylesPopup gets null and does nothing.
  CMenu* popup = count > 0 ? menu->GetSubMenu(static_cast<int>(count - 1)) : nullptr;
  BuildStylesPopup(popup, types, favouriteFits ? 0 : 1, screenMode ? 1 : 0);
}

// Entry k of the combo stands for style indexes[k]: if styles 0 and 2 of three have the look, the
// array becomes 0, 2. This needs an empty array and an empty, unsorted combo on entry. Without a
// combo window only the array is filled.
void CSystemCtrlsStyleMG::FillStyleCombo(CComboBox* combo, int type, CDWordArray& indexes) const {
  for (int i = 0; i < GetStyleCount(); ++i) {
    const CSystemCtrlStyleSingle& style = *m_styles[static_cast<std::size_t>(i)];
    if (!style.HasControlLook(type)) continue;
    if (combo && combo->GetSafeHwnd()) combo->AddString(style.GetName().GetString());
    indexes.Add(static_cast<DWORD>(i));
  }
}

// Both outputs grow in step and are not cleared first. The pointers still belong to the library
// and dangle once LoadFrom clears the list. The favourite is not among them.
void CSystemCtrlsStyleMG::CollectFittingStyles(CControlBase* control, std::vector<const CSystemCtrlStyleSingle*>& styles,
                                               CDWordArray& indexes) const {
  if (!control) return;
  const int type = control->GetType();
  for (int i = 0; i < GetStyleCount(); ++i) {
    const CSystemCtrlStyleSingle* style = m_styles[static_cast<std::size_t>(i)].get();
    if (!style->HasControlLook(type)) continue;
    styles.push_back(style);
    indexes.Add(static_cast<DWORD>(i));
  }
}
