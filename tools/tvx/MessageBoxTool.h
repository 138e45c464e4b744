// tvx message-box: a message box of the layer, rendered or shown on a display.
#pragma once

int RunMessageBox(int argc, char** argv);
