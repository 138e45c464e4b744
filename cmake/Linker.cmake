# LLVM's linker where it is installed: the test programs each hold the whole system with its
# sanitizer data, and the default linker spends most of a rebuild joining them.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TAVOLEX_HAS_LLD)
if(TAVOLEX_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
