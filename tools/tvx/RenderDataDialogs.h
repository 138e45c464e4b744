// The data feature dialogs drawn on their own over a small open project: the data variable
// editor, the data saving trigger, the alarm editor, the alarm printer, the alarm list, and the data
// saving list and item editor.
#pragma once

#include <string>

bool RenderDataVariable(const std::string& png);
bool RenderSaveTrigger(const std::string& png);
bool RenderAlarmEditor(const std::string& png);
bool RenderAlarmPrinter(const std::string& png);
bool RenderAlarmList(const std::string& png);
bool RenderSaveList(const std::string& png);
bool RenderSaveItem(const std::string& png);
