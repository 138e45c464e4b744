// tvx render-kit-demo OUT.png: a sample drawn through the kit's drawing surface for a person
// to look at: GDI and smooth shapes, round and shadowed rectangles, gradients, a picture
// record plain, grey and colour-keyed, GIF frames, the pie composite, and text in English
// and Chinese, aligned and in cells.
#pragma once

int RunRenderKitDemo(int argc, char** argv);
