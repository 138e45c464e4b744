// tvx render OUT.png [--record OUT.bin] [--load RECORD] [--lang en|zh]: draws a page as the
// editor view does (background, then the controls with their handles, address labels and
// overlays) to a PNG. Without --load the page is a demo page on an 800 x 480 panel with page
// buttons and a box standing in for a message box; --record also writes the page's screen
// record. With --page controls-1 it draws the first set of control types, row by row in
// each of their states (tools/tvx/RenderControls.h). Exit 0 written, 1 failed, 2 usage.
// With --page cover it draws the cloud cover page of its panel model: the skin picture and
// the dotted placement area.
#pragma once

class CScreenBase;

int RunRenderScreen(int argc, char** argv);
// The page as the editor view draws it (background, guides, controls), as a PNG; 0 written.
int DrawPage(CScreenBase& screen, const char* png);
