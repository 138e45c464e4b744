// The recipe dialogs drawn over a sample project whose one recipe holds three variables.
#pragma once

#include <string>

bool RenderRecipeVariable(const std::string& png);
bool RenderRecipeVariables(const std::string& png);
bool RenderRecipeParams(const std::string& png);
bool RenderRecipeControls(const std::string& png);
