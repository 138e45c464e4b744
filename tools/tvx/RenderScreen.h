// tvx render OUT.png [--record OUT.bin] [--load RECORD]: draws a page as the editor view does
// (background, then the controls with their handles, address labels and overlays) to a PNG.
// Without --load the page is a demo page on an 800 x 480 panel with boxes standing in for
// the control classes; --record also writes the page's screen record.
#pragma once

int RunRenderScreen(int argc, char** argv);
