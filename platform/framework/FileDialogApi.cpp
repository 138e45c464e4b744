/*
 * Runs the open and save dialogs: it builds a dialog template in memory, shows it modally and
 * writes the chosen path back into the caller's OPENFILENAMEA. One session object, reached through
 * the dialog's user data, carries the folder, filters, listed entries and error between the
 * handlers. Typing a name and double-clicking a file both end in Confirm, which opens a folder,
 * refuses the path and stays, or stores it and closes. The type combo's selection decides what the
 * list shows, so the combo must be filled before the list.
 */
#include "platform/framework/FileDialogApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/framework/CommonDialogTexts.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/EditControl.h"
#include "platform/framework/FileDialogPaths.h"
#include "platform/framework/FileFilter.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathApi.h"

namespace platform::framework {

using platform::ui::CDialogTemplateWriter;
using platform::ui::DialogBoxFromBytes;

namespace {

// State of one run of the dialog. It lives on RunFileDialog's stack, which outlasts the modal
// dialog; `ofn` is the caller's structure and is not owned.
struct FileDialogSession {
  OPENFILENAMEA* ofn = nullptr;
  bool save = false;
  std::vector<FileFilter> filters;
  std::string folder;
  std::string initialName;
  std::string defaultExtension;
  // Entry n is row n of the list box; FillList replaces both together.
  std::vector<FolderEntry> entries;
  DWORD error = 0;
};

// Valid once OnInit has stored the pointer; a call before that would dereference null.
FileDialogSession& SessionOf(HWND dialog) {
  return *reinterpret_cast<FileDialogSession*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The name field takes any character the file system does, beyond the code page: the
// template's edit gives its place, font and tab order to a Unicode edit.
void MakeNameEditUnicode(HWND dialog) {
  const HWND templated = GetDlgItem(dialog, kFileDialogNameEditId);
  if (!templated) return;
  RECT place{};
  GetWindowRect(templated, &place);
  // Two points make up the rectangle: its corners go from screen to dialog coordinates, which a
  // child window is created in.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  const auto style = static_cast<DWORD>(GetWindowLongA(templated, GWL_STYLE));
  const LRESULT font = SendMessageA(templated, WM_GETFONT, 0, 0);
  // The sibling before the edit marks its place in the tab order, and must be asked for while the
  // templated edit still exists.
  const HWND before = GetWindow(templated, GW_HWNDPREV);
  DestroyWindow(templated);
  const HWND edit = CreateWindowExW(0, u"EDIT", nullptr, style, place.left, place.top, place.right - place.left,
                                    place.bottom - place.top, dialog,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFileDialogNameEditId)), nullptr, nullptr);
  if (!edit) return;
  SendMessageA(edit, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  // With no sibling before it the edit was the first control, so it goes to the top.
  SetWindowPos(edit, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The typed name as a path of the system (a character outside the code page kept, as the
// file system's names are).
std::string TypedName(HWND dialog) {
  const HWND edit = GetDlgItem(dialog, kFileDialogNameEditId);
  // One unit more for the terminator, dropped again by the second resize: "a.txt" gets a buffer of
  // 6 and ends up 5 long.
  std::u16string text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(edit), 0)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return platform::AnsiPathFromNative(platform::WideToUtf8(text));
}

// "csv", ".csv" and "*.csv" all mean the extension csv.
std::string CleanExtension(LPCSTR extension) {
  std::string clean = extension ? extension : "";
  // Strips leading stars and dots but leaves inner dots: "*.tar.gz" gives "tar.gz", and "*.*"
  // gives nothing, meaning no default extension.
  const std::size_t start = clean.find_first_not_of("*.");
  return start == std::string::npos ? std::string() : clean.substr(start);
}

std::string CurrentFolder() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  // Zero means failure, and a length that does not fit is the size needed rather than the size
  // copied; both fall back to the root.
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string("/");
}

// The initial folder: the one in the initial file name, else lpstrInitialDir, else the
// current folder; the initial name goes to the edit.
void ChooseStartingPlace(FileDialogSession& session) {
  const std::string file = session.ofn->lpstrFile ? session.ofn->lpstrFile : "";
  const std::string fileFolder = FolderOfPath(file);
  const char* initial = session.ofn->lpstrInitialDir;
  // A relative folder counts from the current one. A folder that does not exist falls through to
  // the next choice, yet the name part still reaches the edit.
  if (!fileFolder.empty() && IsExistingFolder(ResolveDialogPath(CurrentFolder(), fileFolder)))
    session.folder = ResolveDialogPath(CurrentFolder(), fileFolder);
  else if (initial && *initial && IsExistingFolder(ResolveDialogPath(CurrentFolder(), initial)))
    session.folder = ResolveDialogPath(CurrentFolder(), initial);
  else
    session.folder = CurrentFolder();
  session.initialName = NameOfPath(file);
}

std::string ChosenPatterns(HWND dialog) {
  const FileDialogSession& session = SessionOf(dialog);
  const LRESULT index = SendDlgItemMessageA(dialog, kFileDialogTypeComboId, CB_GETCURSEL, 0, 0);
  // No selection comes back as a negative index, as when the caller gave no filters; every file is
  // then listed.
  if (index < 0 || static_cast<std::size_t>(index) >= session.filters.size()) return "*.*";
  return session.filters[static_cast<std::size_t>(index)].patterns;
}

void FillList(HWND dialog) {
  FileDialogSession& session = SessionOf(dialog);
  session.entries = ListDialogFolder(session.folder, ChosenPatterns(dialog));
  SetDlgItemTextA(dialog, kFileDialogFolderLineId, session.folder.c_str());
  const HWND list = GetDlgItem(dialog, kFileDialogListId);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const FolderEntry& entry : session.entries) {
    // The brackets mark a folder for the eye; opening it uses the plain name from the entry.
    const std::string shown = entry.isFolder ? "[" + entry.name + "]" : entry.name;
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  }
}

void OpenFolder(HWND dialog, const std::string& folder) {
  SessionOf(dialog).folder = folder;
  // The old name belonged to the folder just left, or was the typed folder itself, so the field
  // starts empty.
  SetDlgItemTextA(dialog, kFileDialogNameEditId, "");
  FillList(dialog);
}

void FillTypes(HWND dialog) {
  const FileDialogSession& session = SessionOf(dialog);
  const HWND combo = GetDlgItem(dialog, kFileDialogTypeComboId);
  for (const FileFilter& filter : session.filters)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
  const DWORD wanted = session.ofn->nFilterIndex;
  // The caller counts filters from 1: a wanted 2 selects index 1, while 0 or a number past the end
  // selects the first.
  const std::size_t index = wanted >= 1 && wanted <= session.filters.size() ? wanted - 1 : 0;
  SendMessageA(combo, CB_SETCURSEL, index, 0);
}

bool Warn(HWND dialog, CommonDialogText text, const std::string& path, UINT type) {
  const std::string message = FormatCommonDialogText(text, path);
  char title[256] = {};
  GetWindowTextA(dialog, title, sizeof title);
  // True for Yes alone, so the answer matters to the replace question and is ignored for plain OK
  // warnings.
  return MessageBoxA(dialog, message.c_str(), title, type) == IDYES;
}

// The typed name with the default extension when it has none; for open, the name as typed
// when only that one exists.
std::string WithDefaultExtension(const FileDialogSession& session, const std::string& path) {
  if (session.defaultExtension.empty() || !ExtensionOfName(NameOfPath(path)).empty()) return path;
  const std::string extended = path + "." + session.defaultExtension;
  // Opening "notes" with default "txt" gives "notes.txt", unless that file is missing and "notes"
  // exists. Saving takes the extended name regardless.
  if (!session.save && !IsExistingFile(extended) && IsExistingFile(path)) return path;
  return extended;
}

// Whether the dialog may end with this path; refusals have told the user why.
bool Acceptable(HWND dialog, const std::string& path) {
  const FileDialogSession& session = SessionOf(dialog);
  const DWORD flags = session.ofn->Flags;
  // Asking for an existing file implies an existing folder, so either flag brings this check, for
  // save as well as open.
  if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsExistingFolder(FolderOfPath(path))) {
    Warn(dialog, CommonDialogText::kPathNotFound, path, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!session.save && (flags & OFN_FILEMUSTEXIST) && !IsExistingFile(path)) {
    Warn(dialog, CommonDialogText::kFileNotFound, path, MB_OK | MB_ICONWARNING);
    return false;
  }
  // Answering No counts as a refusal, which keeps the dialog open for another name.
  if (session.save && (flags & OFN_OVERWRITEPROMPT) && IsExistingFile(path))
    return Warn(dialog, CommonDialogText::kReplaceFile, path, MB_YESNO | MB_ICONWARNING);
  return true;
}

void CopyBounded(LPSTR target, DWORD size, const std::string& text) {
  if (!target || size == 0) return;
  // A name too long for the title buffer is cut without an error, unlike the path in StoreResult.
  const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(target, text.data(), count);
  target[count] = '\0';
}

// Fills the caller's structure; false when the path does not fit its buffer.
bool StoreResult(HWND dialog, const std::string& path) {
  FileDialogSession& session = SessionOf(dialog);
  OPENFILENAMEA& ofn = *session.ofn;
  // The 1 is the terminator, which must fit as well.
  if (path.size() + 1 > ofn.nMaxFile) {
    session.error = FNERR_BUFFERTOOSMALL;
    if (ofn.nMaxFile >= 2) {
      // The size needed goes into the first two bytes, low byte first, capped at 65535: a path of
      // 299 characters needs 300, stored as 0x2C and 0x01.
      const std::size_t needed = std::min<std::size_t>(path.size() + 1, 0xFFFF);
      ofn.lpstrFile[0] = static_cast<char>(needed & 0xFF);
      ofn.lpstrFile[1] = static_cast<char>(needed >> 8);
    }
    return false;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
  const std::string name = NameOfPath(path);
  // For "/docs/report.txt", 16 long, the name starts at 6 and the extension at 13. Without an
  // extension the second offset points at the terminator.
  ofn.nFileOffset = static_cast<WORD>(path.size() - name.size());
  const std::string extension = ExtensionOfName(name);
  ofn.nFileExtension = static_cast<WORD>(extension.empty() ? path.size() : path.size() - extension.size());
  // Back to counting from 1; with an empty combo the -1 for no selection becomes 0.
  ofn.nFilterIndex = static_cast<DWORD>(SendDlgItemMessageA(dialog, kFileDialogTypeComboId, CB_GETCURSEL, 0, 0) + 1);
  CopyBounded(ofn.lpstrFileTitle, ofn.nMaxFileTitle, name);
  return true;
}

void Confirm(HWND dialog) {
  const FileDialogSession& session = SessionOf(dialog);
  const std::string typed = TypedName(dialog);
  if (typed.empty()) return;
  const std::string path = ResolveDialogPath(session.folder, typed);
  // Checked before the default extension is added, so typing the name of a folder opens it rather
  // than naming a file inside the current one.
  if (IsExistingFolder(path)) {
    OpenFolder(dialog, path);
    return;
  }
  const std::string chosen = WithDefaultExtension(session, path);
  if (!Acceptable(dialog, chosen)) {
    // The person types the name again at once: the name field has the keys, its text selected.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kFileDialogNameEditId)), TRUE);
    return;
  }
  // A path too long for the caller's buffer still closes the dialog, but with IDABORT, so
  // RunFileDialog reports failure with the error StoreResult recorded.
  EndDialog(dialog, StoreResult(dialog, chosen) ? IDOK : IDABORT);
}

// The pointer leads into the session's entries and dangles once FillList replaces them.
const FolderEntry* SelectedEntry(HWND dialog) {
  const FileDialogSession& session = SessionOf(dialog);
  const LRESULT index = SendDlgItemMessageA(dialog, kFileDialogListId, LB_GETCURSEL, 0, 0);
  if (index < 0 || static_cast<std::size_t>(index) >= session.entries.size()) return nullptr;
  return &session.entries[static_cast<std::size_t>(index)];
}

void OnListNotification(HWND dialog, WORD code) {
  const FolderEntry* entry = SelectedEntry(dialog);
  if (!entry) return;
  if (entry->isFolder) {
    // The path is built from the entry before OpenFolder refills the list; `entry` must not be
    // used afterwards.
    if (code == LBN_DBLCLK) OpenFolder(dialog, ResolveDialogPath(SessionOf(dialog).folder, entry->name));
    return;
  }
  // Set before Confirm, which reads the name from the edit and not from the list.
  SetDlgItemTextA(dialog, kFileDialogNameEditId, entry->name.c_str());
  if (code == LBN_DBLCLK) Confirm(dialog);
}

void OnCommand(HWND dialog, WORD id, WORD code) {
  if (id == IDOK) Confirm(dialog);
  else if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
  else if (id == kFileDialogListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) OnListNotification(dialog, code);
  else if (id == kFileDialogTypeComboId && code == CBN_SELCHANGE) FillList(dialog);
}

// The order matters: the session pointer comes first because the fill functions look it up, and
// the types come before the list because the list is filtered by the selected type.
void OnInit(HWND dialog, FileDialogSession& session) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&session));
  MakeNameEditUnicode(dialog);
  FillTypes(dialog);
  FillList(dialog);
  SetDlgItemTextA(dialog, kFileDialogNameEditId, session.initialName.c_str());
  // The proposed name is selected, so a name typed at once replaces it instead of joining it.
  SetFocus(GetDlgItem(dialog, kFileDialogNameEditId));
  SendDlgItemMessageA(dialog, kFileDialogNameEditId, EM_SETSEL, 0, -1);
}

INT_PTR FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OnInit(dialog, *reinterpret_cast<FileDialogSession*>(lParam));
    // FALSE keeps the focus OnInit set; TRUE would let the dialog manager move it to the first tab
    // stop, the list.
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
  return TRUE;
}

std::u16string Wide(const std::string& ansi) { return platform::AnsiToWide(ansi); }
std::u16string Wide(CommonDialogText text) { return Wide(CommonDialogTextOf(text)); }

// Items are added in tab order: list, name, type, confirm button, Cancel. Measures are in dialog
// units.
std::vector<BYTE> BuildTemplate(const FileDialogSession& session) {
  const LPCSTR title = session.ofn->lpstrTitle;
  const std::u16string caption =
      title && *title ? Wide(title) : Wide(session.save ? CommonDialogText::kSaveAsTitle : CommonDialogText::kOpenTitle);
  CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, RECT{0, 0, 280, 184},
                               caption, 9, u"MS Shell Dlg");
  writer.AddItem(WS_VISIBLE | SS_LEFT, 0, RECT{7, 7, 273, 17}, kFileDialogFolderLineId, 0x82, u"");
  // No sort style here: sorted rows would no longer match the order of the session's entries.
  writer.AddItem(WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 0, RECT{7, 20, 273, 120},
                 kFileDialogListId, 0x83, u"");
  writer.AddItem(WS_VISIBLE | SS_LEFT, 0, RECT{7, 128, 62, 138}, 0x442, 0x82, Wide(CommonDialogText::kFileNameLabel));
  writer.AddItem(WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, RECT{64, 126, 212, 138},
                 kFileDialogNameEditId, 0x81, u"");
  writer.AddItem(WS_VISIBLE | SS_LEFT, 0, RECT{7, 146, 62, 156}, 0x441, 0x82, Wide(CommonDialogText::kFileTypeLabel));
  // The height includes the dropped-down list, which is why the rectangle reaches to 220 in a
  // dialog 184 high.
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, RECT{64, 144, 212, 220},
                 kFileDialogTypeComboId, 0x85, u"");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, RECT{218, 125, 273, 139}, IDOK, 0x80,
                 Wide(session.save ? CommonDialogText::kSaveButton : CommonDialogText::kOpenButton));
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, RECT{218, 143, 273, 157}, IDCANCEL, 0x80,
                 Wide(CommonDialogText::kCancelButton));
  return writer.Bytes();
}

// The buffer is required even for an empty initial name, since StoreResult writes the chosen path
// there.
bool Usable(const OPENFILENAMEA& ofn) {
  if (ofn.lStructSize != sizeof(OPENFILENAMEA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return false;
  }
  if (!ofn.lpstrFile || ofn.nMaxFile == 0) {
    SetCommonDialogError(FNERR_INVALIDFILENAME);
    return false;
  }
  return true;
}

}  // namespace

BOOL RunFileDialog(OPENFILENAMEA& ofn, bool save) {
  // Clears what an earlier call left, so after Cancel the error reads 0 and can be told from a
  // failure.
  SetCommonDialogError(0);
  if (!Usable(ofn)) return FALSE;
  FileDialogSession session;
  session.ofn = &ofn;
  session.save = save;
  session.filters = ParseFileFilters(ofn.lpstrFilter);
  session.defaultExtension = CleanExtension(ofn.lpstrDefExt);
  ChooseStartingPlace(session);
  const std::vector<BYTE> bytes = BuildTemplate(session);
  const INT_PTR result = DialogBoxFromBytes(nullptr, bytes.data(), bytes.size(), ofn.hwndOwner, &FileDialogProc,
                                            reinterpret_cast<LPARAM>(&session));
  // -1 means the dialog could not be shown at all, so no handler had a chance to record an error.
  if (result == -1) session.error = CDERR_DIALOGFAILURE;
  SetCommonDialogError(session.error);
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace platform::framework
