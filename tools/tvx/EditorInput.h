// Mouse and key input for a screen view, written as a short script: "ldown 120,80; move 220,140".
// Steps: ldown, lup, move, rdown, rup, dblclk with a client point X,Y; keydown, keyup, key
// (down and up) with left, right, up, down, esc, ctrl or shift; command with an id (the insert
// tools). The mouse's flags carry the buttons and the Ctrl and Shift keys held at that step.
#pragma once

#include <string>

class CTavolexView;

// False (with the step in `problem`) for a step the script cannot name; nothing is sent then.
bool CheckEditorInput(const std::string& script, std::string& problem);
// Sends the steps to the view in order, each with the messages it leads to handled.
void SendEditorInput(CTavolexView& view, const std::string& script);
