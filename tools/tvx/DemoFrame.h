// tvx demo-frame --show [--png OUT.png] [--lang en|zh]: a main window with the whole frame
// the layer draws (icon, minimise, maximise and close buttons, menu bar, sizing border) and an
// edit, a drop-down combo box and a drop target, on the display until it is closed. On stdout:
// where the window, its controls and its caption buttons are, then what each action sends
// (sizes, system commands, dropped files, the middle button and the wheels, activation).
// tvx demo-frame --png OUT.png [--lang en|zh]: the same window drawn headless.
#pragma once

int RunDemoFrame(int argc, char** argv);
