// tvx render-demo OUT.png: a sample of the Gdiplus output for a person to look at: shapes
// with and without anti-aliasing, gradients, textures, recoloured pictures, decoded PNG,
// JPEG and GIF pictures, and text in English and Chinese.
#pragma once

int RunRenderDemo(int argc, char** argv);
