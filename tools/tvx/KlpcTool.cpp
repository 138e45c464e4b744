/*
 * Loads one file with CKLPLC_FileLoad and prints the notes it holds as UTF-8, one a line.
 */
#include "tools/tvx/KlpcTool.h"

#include <cstdio>
#include <string>

#include "devices/plc/KLPLC_FileLoad.h"
#include "devices/plc/MemoryNoteManager.h"
#include "platform/win/CodePage.h"

int RunKlpc(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx klpc FILE.KLPC\n");
    return 2;
  }
  CKLPLC_FileLoad reader;
  if (!reader.Load(argv[0])) {
    std::fprintf(stderr, "tvx: cannot open %s\n", argv[0]);
    return 1;
  }
  // A successful Load does not rule out damage, so that is asked for separately.
  if (reader.IsDamaged()) {
    std::fprintf(stderr, "tvx: %s is damaged: %s\n", argv[0], reader.GetError());
    return 1;
  }
  MemoryNoteManager* notes = reader.GetNotes();
  // A file without the table is no failure: exit 0.
  if (!notes) {
    std::printf("no annotation table\n");
    return 0;
  }
  std::printf("notes: %zu\n", notes->GetNoteCount());
  notes->Rewind();
  tagMemoryNote note;
  while (notes->GetNext(note)) {
    std::u16string text;
    // The limit is tested first, so a text that fills its array without a closing zero is not read
    // past the end.
    for (int i = 0; i < tagMemoryNote::kTextUnits && note.text[i]; ++i) text.push_back(static_cast<char16_t>(note.text[i]));
    std::printf("area %d, element %d: %s\n", note.area, note.index, platform::WideToAnsi(text, CP_UTF8).c_str());
  }
  return 0;
}
