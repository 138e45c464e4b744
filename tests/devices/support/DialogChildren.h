// Reading and setting a dialog's child windows by id in tests, including dialogs whose
// children share an id (the n-th child with the id, in creation order).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace dialog_test {

inline std::vector<HWND> ChildrenWithId(HWND dialog, int id) {
  struct Search {
    int id;
    std::vector<HWND> found;
  } search{id, {}};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        if (GetDlgCtrlID(child) == s->id && GetParent(child) != nullptr) s->found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HWND NthChild(HWND dialog, int id, size_t n) {
  const std::vector<HWND> children = ChildrenWithId(dialog, id);
  return n < children.size() ? children[n] : nullptr;
}

// A dialog's n-th child with the id given: the edit fields of a row share their id.
inline HWND Field(HWND dialog, int id, size_t n = 0) { return NthChild(dialog, id, n); }

inline std::string WindowText(HWND window) {
  char text[512] = {};
  if (window != nullptr) GetWindowTextA(window, text, sizeof text);
  return text;
}

inline int ListCount(HWND list) { return static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0)); }
inline int ListChoice(HWND list) { return static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)); }
inline std::string ListItem(HWND list, int index) {
  char text[256] = {};
  SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}
inline std::string ListChosenText(HWND list) { return ListItem(list, ListChoice(list)); }
// Chooses as a person would: the selection and the owner's change notice.
inline void ChooseInList(HWND list, int index) {
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  const int id = GetDlgCtrlID(list);
  SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}
inline void Click(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }

}  // namespace dialog_test
