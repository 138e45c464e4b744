#pragma once

// tvx simulate FILE.RVLM --tcp HOST:PORT | --serial DEVICE [--frames DIR] [--seconds S]
// [--touch X,Y]...: runs the simulation window on the project against a PLC, on the display
// when there is one, else without; writes each redraw into DIR; exit 0 when the run ended.
int RunSimulate(int argc, char** argv);
