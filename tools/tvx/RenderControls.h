// tvx render OUT.png --page controls-N [--lang en|zh]: the control types of one set in a row
// each, drawn once per state (no current item, then each item) or per look the row names,
// labelled in the chosen UI language.
//   controls-1: shapes, texts and pictures, buttons, lights;
//   controls-3: text lists, progress bars, slider, dials, QR codes, table and message box
//               (whose sample box is drawn over the page).
#pragma once

// Whether the page is one of the sets above.
bool IsControlsPage(const char* page);
// 0 written, 1 the PNG could not be written.
int RenderControlsPage(const char* png, const char* page);
