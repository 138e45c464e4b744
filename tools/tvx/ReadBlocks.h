#pragma once

// tvx read-blocks [--registers LIST] [--coils LIST]: merges the addresses of one screen into
// read blocks and prints the blocks and where each address lands in the communication buffer.
int RunReadBlocks(int argc, char** argv);
