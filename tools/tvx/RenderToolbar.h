// tvx render-toolbar --png OUT.png: the owner-drawn toolbar's strips and a horizontal and a
// vertical bar with buttons in each state (normal, hot, pressed, disabled) and separators, for a
// person to look at.
#pragma once

int RunRenderToolbar(int argc, char** argv);
