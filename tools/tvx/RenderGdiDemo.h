// tvx render-gdi-demo OUT.png: a sample of the drawing layer's GDI output for a person to look
// at: shapes, pen styles and widths, mix modes, blits and text in English and Chinese.
#pragma once

int RunRenderGdiDemo(int argc, char** argv);
