// tvx render-list --png OUT.png: a sample of the kit's report list for a person to look at:
// coloured rows and cells, plain, label-edited and drop-down text columns aligned left,
// right and centred, pictures fitted into their cells, GIF frames chosen by the cell text,
// and UTF-16 texts kept inline and through the string table.
#pragma once

int RunRenderList(int argc, char** argv);
