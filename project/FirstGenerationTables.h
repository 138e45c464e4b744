// What the controls of a first-generation panel put into its image besides their records:
// texts, 32-bit values and data blocks, gathered into three of the image's five tables, and
// where each table stands. The controls' record writers read the addresses while the image
// is written; they are process-wide because the records are written one control at a time.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CControlBase;

// The number of zero bytes (0 to 3) that bring `length` to a multiple of 4; written into
// `buffer` when one is given.
UINT PadToFourBytes(BYTE* buffer, UINT length);

struct tagFirstGenerationData {
  enum Kind : int { kTexts = 0, kValues = 1, kBlocks = 2 };
  struct tagBlock {
    const BYTE* data;
    UINT length;
  };
  std::vector<CString> texts;
  std::vector<DWORD> values;
  std::vector<tagBlock> blocks;
  // Blocks a control made for this compile: freed with the gathered data.
  std::vector<std::unique_ptr<BYTE[]>> owned;
  // The offset the next block takes in the blocks table: every block before it, each
  // padded to four bytes.
  UINT NextBlockOffset() const;
  // Takes the block over and appends it; answers its padded length.
  UINT AdoptBlock(std::unique_ptr<BYTE[]> block, UINT length);
};

// The five tables of an image and the pages' whole part of it (tables, page blocks and
// screen table), built by the size query and kept for the write.
struct tagFirstGenerationTables {
  std::vector<BYTE> tables[5];
  std::vector<BYTE> pages;
  // Each page's controls in drawing order, gathered with the tables' walk.
  std::vector<std::vector<CControlBase*>> drawingOrders;
  bool built = false;
};

namespace FirstGenerationAddresses {

enum Table : int { kFonts, kTexts, kValues, kPictures, kBlocks, kTableCount };

void SetBase(DWORD address);
DWORD GetBase();
void Set(int table, DWORD address);
// 0 for a table outside the five.
DWORD Get(int table);

}  // namespace FirstGenerationAddresses
