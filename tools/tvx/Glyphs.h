// tvx glyphs --face FACE --size POINTS [--percent|--full] --png OUT.png: renders a panel font
// as the compiler does and draws its glyphs enlarged on their cell grid for a person to look
// at; prints the cell size, bytes per glyph and the glyph data length.
#pragma once

int RunGlyphs(int argc, char** argv);
