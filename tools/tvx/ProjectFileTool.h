// tvx new --device TYPE OUT.RVLM: writes a new project for a panel model.
// tvx dump FILE.RVLM: the header, the device, the screens and the sections with their sizes;
// stored passwords are masked.
// tvx roundtrip FILE.RVLM: loads and saves again; exit 0 when the bytes are identical.
#pragma once

int RunProjectNew(int argc, char** argv);
int RunProjectDump(int argc, char** argv);
int RunProjectRoundTrip(int argc, char** argv);
