// tvx render OUT.png --page controls-3|controls-5 [--lang en|zh]: control types each in rows
// of their own, drawn once per state or per look the row names, labelled in the chosen UI
// language. controls-3: text lists, progress bars, slider, dials, QR codes, table and
// message box (its sample box beside its row). controls-5: day curves in their three modes,
// the history list with and without title and table, with date search, in each button size,
// the alarm bar and the alarm list with and without wrapping and grid, in each state; the
// page's project has three data-saving items and five alarms, two of them of types the
// alarm controls leave out, named in the UI language.
#pragma once

// 0 written, 1 the page is unknown or the PNG could not be written.
int RenderControlsTablePage(const char* png, const char* page);

// tvx render OUT.png --page controls-all [--lang en|zh]: one control of each of the 38 types,
// each at the sample project's size under its number and name, with the same project.
int RenderAllControlsPage(const char* png);
