// The tools talk to a terminal that reads and writes UTF-8, while the system's texts are in
// its code page, with the marked Unicode form for characters the code page cannot hold. The
// conversion happens here, at the tools' edge, and nowhere else.
#pragma once

#include <cstdio>
#include <string>

// A system text (code page, markers among it decoded) as the terminal shows it.
std::string TerminalText(const std::string& systemText);

// printf for lines that carry the system's texts: formatted in the code page, written in UTF-8.
int PrintText(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintTextTo(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A command-line argument (UTF-8) as a system text. With `allowMarker`, a character the code
// page cannot hold turns the whole text into the marked Unicode form, as the attribute pane
// stores a control's texts; without it such a character is refused: false, and `refused`
// holds the first one (UTF-8).
bool SystemTextFromArgument(const char* argument, bool allowMarker, std::string& text, std::string& refused);
