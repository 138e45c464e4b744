// The project and editor settings dialogs drawn on their own, on a small 800 x 480 project
// that is the open one.
#pragma once

#include <string>

bool RenderProjectSettings(const std::string& png);
bool RenderProjectSettingsLongest(const std::string& png);
bool RenderAddressPicker(const std::string& png);
bool RenderCoilPicker(const std::string& png);
bool RenderPasswordPages(const std::string& png);
bool RenderStartupPicture(const std::string& png);
bool RenderStartupPictureSmall(const std::string& png);
bool RenderDefaultSettings(const std::string& png);
bool RenderEditUI(const std::string& png);
bool RenderScreensOrder(const std::string& png);
