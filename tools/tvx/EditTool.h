// tvx edit IN.RVLM OUT.RVLM --screen N OP... [--png OUT.png]: edits one page as the screen
// editor view does, one operation after another, with the view's undo recording around
// each, prints what each did and saves the result (and draws the page when asked).
//
// Operations: select-all, select=ID[,ID...], clear-selection, move=DX,DY,
// align-left|right|top|bottom|center|middle, space-horizontal, space-vertical,
// same-width, same-height, same-size, front, back, forward, backward, group, ungroup,
// delete, copy, cut, paste, copy-to=FILE (the clipboard payload), paste-from=FILE,
// paste-text=TEXT, multi-copy=CxR:STEP[:DX,DY] (a negative step counts down), undo, redo.
//
// Exit 0 when every operation ran, 1 when one could not (nothing selected, nothing to undo,
// no such control, a file that cannot be read or written), 2 for usage.
#pragma once

int RunEdit(int argc, char** argv);
