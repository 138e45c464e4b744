/*
 * Walks the line once from left to right, passing an index from helper to helper: each reader
 * takes the position to start at, appends what it reads to the caller's string and returns the
 * position where it stopped. The program name has its own reader because backslashes are not
 * escapes there.
 */
#include "platform/win/CommandLine.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

// Quotes are dropped and only decide whether a blank ends the name: "C:\My Tools"\t.exe gives
// C:\My Tools\t.exe.
std::size_t ReadProgram(std::string_view line, std::size_t at, std::string& program) {
  bool quoted = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsBlank(c)) break;
    program += c;
  }
  return at;
}

// Backslashes at `at` and what they mean before the character that follows them.
std::size_t ReadBackslashes(std::string_view line, std::size_t at, std::string& argument, bool& literalQuote) {
  std::size_t count = 0;
  while (at < line.size() && line[at] == '\\') ++count, ++at;
  literalQuote = false;
  if (at >= line.size() || line[at] != '"') {
    argument.append(count, '\\');
    return at;
  }
  argument.append(count / 2, '\\');
  // Three backslashes and a quote give one backslash and a literal quote; four give two, and the
  // quote is left to open or close a part.
  if (count % 2 == 1) {
    argument += '"';
    literalQuote = true;
    return at + 1;
  }
  return at;  // the quote is read by the caller
}

std::size_t ReadArgument(std::string_view line, std::size_t at, std::string& argument) {
  bool quoted = false;
  while (at < line.size()) {
    const char c = line[at];
    if (c == '\\') {
      bool literalQuote = false;
      at = ReadBackslashes(line, at, argument, literalQuote);
      continue;
    }
    if (c == '"') {
      // The part stays quoted after the pair: "a"" b" is the one argument a" b.
      if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        argument += '"';
        at += 2;
        continue;
      }
      quoted = !quoted;
      ++at;
      continue;
    }
    if (!quoted && IsBlank(c)) break;
    argument += c;
    ++at;
  }
  return at;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t at = SkipBlanks(line, 0);
  if (at >= line.size()) return arguments;
  std::string program;
  at = ReadProgram(line, at, program);
  arguments.push_back(std::move(program));
  for (at = SkipBlanks(line, at); at < line.size(); at = SkipBlanks(line, at)) {
    std::string argument;
    at = ReadArgument(line, at, argument);
    // Added even when empty, so "" on the line still counts as an argument.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace platform
