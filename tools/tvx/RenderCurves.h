// tvx render OUT.png --page controls-4 [--lang en|zh]: the trend curves and the history
// curves in their variants, one row each, drawn once per state (no current item, then each
// item), in a small current project with three data-saving items every 600 seconds.
#pragma once

// 0 written, 1 the PNG could not be written.
int RenderCurvesPage(const char* png);
