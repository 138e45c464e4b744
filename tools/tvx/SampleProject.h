// The sample project of `tvx new --sample`: pages that hold one control of every type the
// factory makes, each reading or writing PLC addresses of its own on port 0's PLC, and an
// alarm, a data-saving item and a recipe on further addresses of that PLC, which the alarm,
// history and recipe controls show. It is the project that compiles, downloads and exports
// every control type, and the one a person opens to see them all.
#pragma once

class CControlBase;
class CHistoryDataMG;
class CProject;

// A size at which each type shows what it is.
struct tagSampleSize {
  int type;
  int width;
  int height;
};
// False for a type outside 1..38.
bool GetSampleSize(int type, int& width, int& height);

// Fills a project whose device and ports are set up; 0 when port 0 has no PLC.
int FillSampleProject(CProject& project);
// A filled sample grown to `pages` pages (its pages again, in turn) and `alarms` alarms
// (its alarm again, each on the next coil with a numbered text); smaller counts add
// nothing. 0 when the project holds no sample.
int GrowSampleProject(CProject& project, int pages, int alarms);
// A polygon gets its points: a diamond filling the rectangle at (x, y). Other types stay
// as they are.
void GiveShape(CControlBase& control, int x, int y, int width, int height);
// A history curve, day curve or history list shows every data-saving item of the table:
// curves in blue, red and green, columns titled with the items' names. Other types stay
// as they are.
void ShowSavingItems(CControlBase& control, const CHistoryDataMG& history);
