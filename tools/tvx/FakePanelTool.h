// tvx fake-panel --tcp HOST:PORT [--image OUT.bin]: the tests' panel of the 2020 generation on
// Modbus/TCP for a person to download to; it prints what it receives and, when stopped
// (SIGTERM, SIGINT), writes the image it received.
#pragma once

int RunFakePanel(int argc, char** argv);
