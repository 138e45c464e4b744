/*
 * Turns the LIST arguments into ranges, hands them to the shared communication factory and reads
 * the result back twice: first block by block, then range by range. The order matters: the factory
 * is emptied, takes the addresses, builds its blocks, and is asked where a range landed only after
 * the block loop has given each block its offset. The factory is one instance for the whole
 * process, so the run empties it again at the end.
 */
#include "tools/tvx/ReadBlocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/compiler/CompileExCommunicationFactory.h"

namespace {

struct Range {
  WORD start;
  WORD count;
  BOOL isRegister;
};

int Usage() {
  std::fprintf(stderr,
               "usage: tvx read-blocks [--registers LIST] [--coils LIST]\n"
               "  LIST: addresses or ranges START+COUNT separated by commas, e.g. 100,101,200+40\n");
  return 2;
}

// The number must fill the text exactly up to `stop`: in "200+40" the first call has to end at the
// plus. An empty item fails because nothing was converted, and a number too big for strtoul comes
// back as its largest value and fails the `maximum` test.
bool ParseNumber(const char* text, const char* stop, unsigned long maximum, unsigned long& value) {
  char* end = nullptr;
  value = std::strtoul(text, &end, 10);
  return end != text && end == stop && *text != '-' && value <= maximum;
}

bool ParseList(const char* list, BOOL isRegister, std::vector<Range>& ranges) {
  const char* item = list;
  for (;;) {
    const char* comma = std::strchr(item, ',');
    const char* stop = comma ? comma : item + std::strlen(item);
    // The search stops at this item's end; in "100,200+40" the plus belongs to the second item and
    // must not be taken for the first.
    const char* plus = static_cast<const char*>(std::memchr(item, '+', static_cast<std::size_t>(stop - item)));
    unsigned long start = 0;
    unsigned long count = 1;
    if (!ParseNumber(item, plus ? plus : stop, 0xFFFF, start)) return false;
    if (plus && (!ParseNumber(plus + 1, stop, 0xFFFF, count) || count == 0)) return false;
    ranges.push_back({static_cast<WORD>(start), static_cast<WORD>(count), isRegister});
    // After a trailing comma the loop goes round once more with an empty item, which ParseNumber
    // refuses, so "100," is a usage error.
    if (!comma) return true;
    item = comma + 1;
  }
}

}  // namespace

int RunReadBlocks(int argc, char** argv) {
  std::vector<Range> ranges;
  // Options come in pairs and may be repeated; their ranges add up in the order given.
  for (int i = 0; i < argc; i += 2) {
    const bool registers = std::strcmp(argv[i], "--registers") == 0;
    if ((!registers && std::strcmp(argv[i], "--coils") != 0) || i + 1 >= argc) return Usage();
    if (!ParseList(argv[i + 1], registers ? TRUE : FALSE, ranges)) return Usage();
  }
  if (ranges.empty()) return Usage();

  // One screen's references on port 0, station 1, as the screen compile collects them.
  constexpr DWORD kKind = CCompileExCommunicationFactory::kScreen;
  CCompileExCommunicationFactory& factory = CCompileExCommunicationFactory::GetInstance();
  factory.RemoveGroups(CCompileExCommunicationFactory::kAllGroups);
  for (const Range& range : ranges) factory.AddAddress(kKind, 0, 1, nullptr, range.start, range.count, range.isRegister);
  factory.BuildAll();

  // The buffer takes the blocks in order: a register block one word per register, a coil block
  // whole 16-bit words.
  std::printf("kind  start  count  position\n");
  factory.ResetIterator();
  WORD port = 0, station = 0;
  DWORD kind = 0;
  MOULD_COMM_LIST* block = nullptr;
  int position = 0;
  while (factory.NextBlock(port, station, block, kind)) {
    block->offset = static_cast<WORD>(position);
    std::printf("%-4d  %-5d  %-5d  %d\n", block->kind, block->start, block->count, position);
    // Coils round up to whole words: 16 coils take (16 - 1) / 16 + 1 = 1 word, 17 take 2.
    position += block->kind == CCompileExCommunicationMG::kCoils ? (block->count - 1) / 16 + 1 : block->count;
  }
  std::printf("buffer words: %d\n\naddress           position\n", position);
  for (const Range& range : ranges) {
    // For a register the result is a word position, for a coil a bit position: bit 35 is word 2,
    // bit 3.
    const WORD mapped = factory.MapAddress(kKind, 0, 1, range.start, range.count, range.isRegister);
    char name[32];
    // The single-address format has no place for the count; printf functions ignore surplus
    // arguments.
    std::snprintf(name, sizeof name, range.count == 1 ? "%s %u" : "%s %u+%u", range.isRegister ? "register" : "coil",
                  range.start, range.count);
    if (mapped == CCompileExCommunicationMG::kNotFound) std::printf("%-16s  not read\n", name);
    else if (range.isRegister) std::printf("%-16s  word %u\n", name, mapped);
    else std::printf("%-16s  bit %u (word %u, bit %u)\n", name, mapped, mapped / 16, mapped % 16);
  }
  factory.RemoveGroups(CCompileExCommunicationFactory::kAllGroups);
  return 0;
}
