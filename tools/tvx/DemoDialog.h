// tvx demo-dialog --png OUT.png: a dialog with every standard control in English and Chinese,
// rendered as it looks, for a person to check the controls' look.
#pragma once

int RunDemoDialog(int argc, char** argv);
