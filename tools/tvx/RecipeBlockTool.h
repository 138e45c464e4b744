// tvx recipe-block IN.RVLM OUT.RVLM --screen N [--recipe I] [--png OUT.png]: places a
// recipe's block of controls on a page as the editor view does after the recipe controls
// page (selection cleared, block added and selected, one undo step), prints the recipe's
// layout and each control added (type, rectangle, port, station, address), saves the
// project and draws the page when asked.
//
// Recipe I is the I-th of the project's recipes (0-based), the first when not given. Exit 0
// when the block was placed, 1 when it could not be (no such page or recipe, a recipe without
// chosen variables, a file that cannot be read or written), 2 for usage.
#pragma once

int RunRecipeBlock(int argc, char** argv);
