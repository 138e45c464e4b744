// Which texts of a drawn window are cut: each static, button, kit label or kit button whose
// text, in the font it is drawn with, needs more room than its control has, each column of a
// list's header whose caption is wider than the column, each entry of a drop-down list wider
// than the list opens, and each pane of a status bar whose text is wider than the pane. For `tvx text-fit`.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

struct tagCutText {
  std::string control;  // the control's id and class
  std::string text;     // as the control holds it
  int needed = 0;       // pixels the text needs across (or down, for wrapped text)
  int room = 0;         // pixels the control gives it
  bool wrapped = false; // a text that wraps, measured down
};

// Names the picture part that the next lists are about ("" for none); it comes before each
// control's name.
void SetCutTextContext(const std::string& context);

// Whether this run lists cut texts: drawings that measure their texts themselves (a page's
// controls) look here.
void SetCutTextsWanted(bool wanted);
bool CutTextsWanted();

// The window and all its visible descendants.
std::vector<tagCutText> FindCutTexts(HWND window);
