// tvx render-kit --png OUT.png: a sample dialog of the kit's labels (plain, bordered,
// bevelled, transparent, aligned) and text buttons in each state (normal, hover, pressed,
// disabled, focused), for a person to look at. --show puts it on the display until it is
// closed (Escape or the close request).
#pragma once

int RunRenderKit(int argc, char** argv);
