// tvx render-editor OUT.png [--lang en|zh]: the editor's main window as it opens with no
// project, for a person to look at.
#pragma once

int RunRenderEditor(int argc, char** argv);
