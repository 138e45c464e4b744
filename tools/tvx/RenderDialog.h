// tvx render-dialog NAME OUT.png: one of the system's dialogs as it looks when shown, with
// sample content, for a person to look at. NAME: waiting (the firmware update's box).
#pragma once

int RunRenderDialog(int argc, char** argv);
int RunTextFit(int argc, char** argv);
