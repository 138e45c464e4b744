// The target side's view of dragged data.
#pragma once

#include "platform/ui/OleDataSource.h"

class COleDataObject {
 public:
  COleDataObject() = default;

  // Reads the data that a source in this process offers.
  void AttachSource(const COleDataSource* source) { m_source = source; }
  void Release() { m_source = nullptr; }

  BOOL IsDataAvailable(CLIPFORMAT format) const;
  // A copy of the data in a new block that the caller frees; null when not offered.
  HGLOBAL GetGlobalData(CLIPFORMAT format) const;

 private:
  const COleDataSource* m_source = nullptr;
};
