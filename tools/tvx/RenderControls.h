// tvx render OUT.png --page controls-1|controls-2 [--lang en|zh]: every control type of a
// set in a row of its own, drawn once per state (no current item, then each item),
// labelled in the chosen UI language. The first set: shapes, texts and pictures, buttons,
// lights. The second: numbers in the digit fonts and the external font, the animation, the
// date-time text in its four types and the buzzer.
#pragma once

// 0 written, 1 the PNG could not be written.
int RenderControlsPage(const char* png, int page);
