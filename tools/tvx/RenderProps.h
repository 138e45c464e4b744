// tvx render-props IN.RVLM --screen N [--control ID[,ID...]] [--lang en|zh] [--expand]
//     OUT.png | --each-type DIR | --show [--save OUT.RVLM]
// draws the property page of a screen (without --control), of one control or of several
// (the multiple-selection page) at the attribute pane's default width. --expand opens every
// list for the picture. --each-type writes DIR/type-NN.png for the first control of each type
// on the screen. --show keeps the page on the display for a person until it is closed, then
// saves the project to OUT.RVLM when --save is given.
//
// Exit 0 when drawn (and saved), 1 when the project, the screen or a control cannot be
// found or a file cannot be written, 2 for usage.
#pragma once

#include <string>

int RunRenderProps(int argc, char** argv);

// The attribute pane, at its default width, on the screen page, on one control of each type
// and on a selection of two, of the sample project; for `render-dialog attribute-pane`.
bool RenderAttributePanes(const std::string& png);
