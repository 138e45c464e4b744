// tvx fwupdate --tool PROGRAM [--port HIDPATH] [--loopback-panel]: runs the firmware update
// with PROGRAM's bytes in place of the tool resource, the relayed status on stderr; exit 0
// when the firmware was written, 1 when not, 2 for a wrong command line. The panel counts as
// attached when the USB driver opens one; --loopback-panel puts an in-process stand-in panel
// on the USB layer for trying the update without hardware.
//
// tvx windows: every other process's top-level windows, one a line.
#pragma once

int RunFirmwareUpdate(int argc, char** argv);
int RunListWindows(int argc, char** argv);
