// The printer and data link dialogs drawn over a sample project: two custom print events on a
// printer at 19200 baud, three data links in use.
#pragma once

#include <string>

bool RenderPrinterSet(const std::string& png);
bool RenderDataLink(const std::string& png);
bool RenderPrintEvent(const std::string& png);
bool RenderPrintList(const std::string& png);
