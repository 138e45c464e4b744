// The data feature dialogs drawn on their own over a small open project: the data variable
// editor, the data saving trigger, the alarm editor and the alarm printer.
#pragma once

#include <string>

bool RenderDataVariable(const std::string& png);
bool RenderSaveTrigger(const std::string& png);
bool RenderAlarmEditor(const std::string& png);
bool RenderAlarmPrinter(const std::string& png);
