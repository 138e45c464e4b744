// rescomp <manifest> <output image> [<depfile>]
//
// Compiles an executable's resource manifest into its resource image. Every problem is
// printed as "file:line: message"; the exit code is 1 when there was any.
#include <cstdio>

#include "tools/rescomp/ResourceCompiler.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: rescomp <manifest> <output image> [<depfile>]\n");
    return 2;
  }
  CResourceCompiler compiler;
  bool ok = compiler.Compile(argv[1]) && compiler.WriteImage(argv[2]);
  // The depfile is written even after an error, so that fixing any listed file reruns the build step.
  if (argc == 4) ok = compiler.WriteDepfile(argv[3], argv[2]) && ok;
  for (const std::string& error : compiler.Errors()) std::fprintf(stderr, "rescomp: %s\n", error.c_str());
  return ok ? 0 : 1;
}
