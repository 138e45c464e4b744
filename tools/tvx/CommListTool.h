// tvx comm-list IN.RVLM: the rows of the communication address list, as the dialog shows
// them: number, where, control or item, address and data type, separated by " | ".
#pragma once

int RunCommList(int argc, char** argv);
