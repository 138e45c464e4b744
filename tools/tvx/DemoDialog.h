// tvx demo-dialog --png OUT.png: a dialog with every standard control in English and Chinese,
// built from an in-memory dialog template and rendered as it looks, for a person to check.
#pragma once

int RunDemoDialog(int argc, char** argv);
