// PLC documentation files. An odd first byte hands the rest over as plaintext (the size N and
// the LZW codes), enciphered here with the document key, so that mutations reach the codes
// and the records; an even one hands the rest over as the file itself.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "devices/plc/AES.h"
#include "devices/plc/KLPLC_FileLoad.h"

extern const FuzzToken kKlpcTokens[] = {"\x02\x00\x00\x00"sv, "\x00\x00\x00\x00"sv, "\x01\x00\x00\x00"sv,
                                        "\x04\x00\x00\x00"sv, "\x08\x01\x00\x00"sv, "\xFF\xFF\xFF\xFF"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "klpc: %s\n", what);
  std::abort();
}

std::vector<BYTE> Encipher(const std::uint8_t* plain, std::size_t size) {
  std::vector<BYTE> block(plain, plain + size);
  block.resize((size + AES::kBlockSize - 1) / AES::kBlockSize * AES::kBlockSize, 0);
  BYTE key[AES::kKeySize] = {};
  CKLPLC_FileLoad::ReadDocumentKey(key);
  AES(key).Encrypt(block.data(), block.size());
  std::vector<BYTE> file(4);
  for (int i = 0; i < 4; ++i) file[static_cast<std::size_t>(i)] = static_cast<BYTE>(size >> (8 * i));
  file.insert(file.end(), block.begin(), block.end());
  return file;
}

}  // namespace

void FuzzLoadKlpc(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const std::vector<BYTE> file =
      (data[0] & 1) ? Encipher(data + 1, size - 1) : std::vector<BYTE>(data + 1, data + size);
  CKLPLC_FileLoad reader;
  if (reader.LoadBytes(file.data(), file.size()) != 1) Fail("a read of bytes did not answer 1");
  MemoryNoteManager* notes = reader.GetNotes();
  if (!notes) return;
  if (reader.IsDamaged()) Fail("a damaged file kept its notes");
  notes->Rewind();
  tagMemoryNote note;
  std::size_t count = 0;
  while (notes->GetNext(note)) {
    if (note.text[tagMemoryNote::kTextUnits - 1] != 0) Fail("a comment without its end");
    ++count;
  }
  if (count != notes->GetNoteCount()) Fail("the iteration missed notes");
}
