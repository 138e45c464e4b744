// The dialogs of the attribute pane's rows drawn on their own, with a small project open.
#pragma once

#include <string>

bool RenderTextListDialog(const std::string& png);
bool RenderPlainTextListDialog(const std::string& png);
bool RenderHorizontalAxisDialog(const std::string& png);
bool RenderVerticalAxisDialog(const std::string& png);
bool RenderDisplayConditionDialog(const std::string& png);
bool RenderPermissionDialog(const std::string& png);
bool RenderCurveChannelsDialog(const std::string& png);
