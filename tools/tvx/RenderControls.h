// tvx render OUT.png --page controls-1 [--lang en|zh]: every control type of the first set
// (shapes, texts and pictures, buttons, lights) in a row of its own, drawn once per state
// (no current item, then each item), labelled in the chosen UI language.
#pragma once

// 0 written, 1 the PNG could not be written.
int RenderControlsPage(const char* png);
