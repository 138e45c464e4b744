#include "project/SystemFontsMG.h"

#include <algorithm>
#include <cstring>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "project/SaveThroughWriter.h"
#include "properties/FontNameDspF.h"

int CSystemFontsMG::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  DWORD tag = 0;
  WORD count = 0;
  if (!reader.ReadU32(tag) || tag != kTag || !reader.ReadU16(count)) return 0;
  const CFontNameDspF* system = CFontNameDspF::GetInstance();
  m_storedNames.RemoveAll();
  m_bSameAsSystem = 1;
  for (WORD i = 0; i < count; ++i) {
    WORD size = 0;
    const std::size_t start = reader.Position();
    if (!reader.ReadU16(size) || size > kMaxNameLength || !reader.CanRead(size)) {
      m_bSameAsSystem = 0;
      return static_cast<int>(start);
    }
    CString name(reinterpret_cast<const char*>(data + reader.Position()), size);
    reader.Skip(size);
    if (i < system->GetFontCount() && system->GetFontName(i) != name) m_bSameAsSystem = 0;
    m_storedNames.Add(name);
  }
  if (count != system->GetFontCount()) m_bSameAsSystem = 0;
  return static_cast<int>(reader.Position());
}

int CSystemFontsMG::Save(BYTE* out, UINT capacity) {
  const CFontNameDspF* system = CFontNameDspF::GetInstance();
  return SaveThroughWriter(out, capacity, [system](COMMON_EX::CByteWriter& writer) {
    // The section maps font indexes, so it must reload whole: it holds as many names as its
    // count can say (controls using a later index keep it unmapped), and a name the loader
    // would refuse is stored empty, which keeps the indexes after it in place.
    const int count = std::min(system->GetFontCount(), 0xFFFF);
    writer.WriteU32(kTag);
    writer.WriteU16(static_cast<WORD>(count));
    for (int i = 0; i < count; ++i) {
      const CString name = system->GetFontName(i);
      const int length = static_cast<UINT>(name.GetLength()) > kMaxNameLength ? 0 : name.GetLength();
      writer.WriteU16(static_cast<WORD>(length));
      writer.WriteBytes(name.GetString(), static_cast<std::size_t>(length));
    }
  });
}

int CSystemFontsMG::MapFontIndex(int index) const {
  if (m_storedNames.IsEmpty() || index < 0 || index >= m_storedNames.GetSize()) return index;
  return CFontNameDspF::GetInstance()->FindFontIndex(m_storedNames[index].GetString());
}
