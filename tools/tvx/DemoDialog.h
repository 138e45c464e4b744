// tvx demo-dialog --png OUT.png: a dialog with every standard control in English and Chinese,
// built from an in-memory dialog template and rendered as it looks, for a person to check.
// tvx demo-dialog --show [--png OUT.png]: the same dialog on the display until it is closed
// (OK, Cancel, Escape or the close request). On stdout: where the dialog and each control are
// once shown, and each control's state once closed.
#pragma once

int RunDemoDialog(int argc, char** argv);
