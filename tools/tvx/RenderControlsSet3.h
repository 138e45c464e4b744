// tvx render OUT.png --page controls-3 [--lang en|zh]: text lists, progress bars, slider,
// dials, QR codes, table and message box, each in a row of its own, drawn once per state or
// per look the row names, labelled in the chosen UI language; the message box's sample box
// stands beside its row.
#pragma once

// 0 written, 1 the PNG could not be written.
int RenderThirdControlsPage(const char* png);
