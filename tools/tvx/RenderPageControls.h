// The sample project's pages as the editor draws their controls, for `tvx render-dialog` and
// `tvx text-fit`: each control drawn anew, and with cut texts asked for, each text a control
// draws in a rectangle that does not hold it.
#pragma once

#include <string>

// Every page of the sample of the 1024 x 600 model with the Modbus PLC; the first page into
// `png`, page N (from 2) into `png` with "-N" before its extension.
bool RenderPageControls(const std::string& png);
// The same pages on the 480 x 272 model, whose controls are the smallest the sample makes.
bool RenderSmallPageControls(const std::string& png);
