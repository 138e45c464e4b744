// tvx klpc FILE.KLPC: the soft element comments a PLC documentation file holds, one
// "area code, element index, comment" a line in the order they import; exit 1 when the file
// cannot be read or is damaged.
#pragma once

int RunKlpc(int argc, char** argv);
