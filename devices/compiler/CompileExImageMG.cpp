/*
 * Turns drawings of controls and screens into the picture bytes of a compile. A picture gets an
 * entry with a surface from a pool, the caller draws on it, and an update call reads the surface
 * into 565 pixels, a JPEG or a mask; 565 bytes equal to those of an earlier entry are shared, not
 * stored twice. SetProjectPath must come first, since entries are refused while the path is empty.
 * RemoveAll ends a page and passes surfaces back to the pool, while ReleaseKeptSurfaces ends the
 * compile and drops the pool and the kept item pictures.
 */
#include "devices/compiler/CompileExImageMG.h"

#include <cstdint>
#include <cstring>

#include "foundation/common/ByteHash.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/gui/DrawingMemo.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/SurfacePool.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Wnd.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

// Subtracted in 64 bits, because the difference of two extreme 32-bit coordinates would overflow a
// LONG.
long long WidthOf(const RECT& rect) { return static_cast<long long>(rect.right) - rect.left; }
long long HeightOf(const RECT& rect) { return static_cast<long long>(rect.bottom) - rect.top; }

}  // namespace

CCompileExImageMG::tagImageNode::tagImageNode() = default;

// Deleting an entry also deletes the file its path names from the disk. Bytes marked as shared
// belong to another entry and are left alone.
CCompileExImageMG::tagImageNode::~tagImageNode() {
  pSurface.reset();
  if (!bShared) delete[] pData;
  if (!strFilePath.IsEmpty() && FileExists(strFilePath)) RemoveFile(strFilePath);
}

CCompileExImageMG::CCompileExImageMG()
    : m_pSurfaces(std::make_unique<COM_GUI_EX::CSurfacePool>()), m_pDrawings(std::make_unique<COM_GUI_EX::CDrawingMemo>()) {}

CCompileExImageMG::~CCompileExImageMG() {
  // RemoveAll hands the entries' surfaces to the pool, so it has to run before the pool is
  // cleared.
  RemoveAll();
  ReleaseKeptSurfaces();
}

CCompileExImageMG& CCompileExImageMG::GetInstance() {
  static CCompileExImageMG instance;
  return instance;
}

void CCompileExImageMG::SetProjectPath(LPCSTR path) { m_strPath = path ? path : ""; }

void CCompileExImageMG::SetMode(CWnd* window, int jpeg) {
  m_pWindow = window;
  m_bJpeg = jpeg;
}

CCompileExImageMG::tagImageNode* CCompileExImageMG::CreateEntry(long long width, long long height,
                                                                POSITION* position, bool unpainted) {
  if (m_strPath.IsEmpty()) return nullptr;
  // The sizes are still 64-bit here; checking them against the limit first makes the casts to int
  // below lossless.
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return nullptr;
  // Surfaces take the colour depth of the DC they are made from: the window's, or the
  // desktop's (never a bare memory DC's, which is monochrome). A desktop DC brings a surface
  // of the desktop's size: it is kept with the kept surfaces, from page to page of a compile.
  CDC* reference = m_pWindow ? m_pWindow->GetDC() : nullptr;
  if (!reference) {
    if (!m_desktop.GetSafeHdc()) m_desktop.Attach(::GetDC(nullptr));
    reference = &m_desktop;
  }
  std::unique_ptr<CGUIEXDC> surface =
      m_pSurfaces->Take(reference, static_cast<int>(width), static_cast<int>(height),
                        unpainted ? CGUIEXDC::Start::kUnpainted : CGUIEXDC::Start::kBlack);
  // The window's DC goes back before the surface is checked, so a failed Take does not leak it.
  // The desktop's DC stays attached until ReleaseKeptSurfaces.
  if (reference != &m_desktop) m_pWindow->ReleaseDC(reference);
  if (!surface) return nullptr;
  auto* entry = new tagImageNode;
  entry->pSurface = std::move(surface);
  // Rises with each entry and is not reset by RemoveAll; FindIdentical uses it to tell which of
  // two entries is older.
  entry->nOrder = m_nextOrder++;
  const POSITION added = m_entries.AddTail(entry);
  if (position) *position = added;
  return entry;
}

// The surface takes the size of rect when one is given, otherwise the control's own. The returned
// surface still belongs to the entry: the caller draws on it but must not delete it or use it
// after ReleaseSurface or RemoveAll.
CGUIEXDC* CCompileExImageMG::AddControlImage(CControlBase* control, int imageIndex, POSITION* position,
                                             tagImageNode** entry, const RECT* rect, bool unpainted) {
  if (!control) return nullptr;
  const long long width = rect ? WidthOf(*rect) : control->GetWidth();
  const long long height = rect ? HeightOf(*rect) : control->GetHeight();
  tagImageNode* created = CreateEntry(width, height, position, unpainted);
  if (!created) return nullptr;
  created->pControl = control;
  created->nKind = kControlPicture;
  created->nKey = imageIndex;
  if (entry) *entry = created;
  return created->pSurface.get();
}

CGUIEXDC* CCompileExImageMG::AddImage(CScreenBase* source, POSITION* position, int key) {
  if (!source) return nullptr;
  tagImageNode* created = CreateEntry(source->GetWidth(), source->GetHeight(), position, true);
  if (!created) return nullptr;
  created->pObject = source;
  created->nKind = kOtherPicture;
  created->nKey = key;
  return created->pSurface.get();
}

// An entry without a surface counts as missing, so the update calls return 0 after ReleaseSurface
// and for entries made by AddItemPicture. The position must come from the present list, as
// RemoveAll makes older ones invalid.
CCompileExImageMG::tagImageNode* CCompileExImageMG::EntryAt(POSITION position) const {
  if (m_strPath.IsEmpty() || !position) return nullptr;
  tagImageNode* entry = m_entries.GetAt(position);
  return entry && entry->pSurface ? entry : nullptr;
}

// Detaches the entry from its bytes without harming those who share them. A sharer just lowers its
// owner's count; an owner without sharers frees the block; an owner with sharers passes it to the
// first of them in the list. If A owns a block that B and C share, B becomes the owner with one
// sharer and C now points to B.
void CCompileExImageMG::ReleaseData(tagImageNode* entry) {
  if (entry->bShared && entry->pDataOwner) --entry->pDataOwner->nSharers;
  if (!entry->bShared && entry->pData) {
    const tagContentHash hash{entry->bHashed, entry->nContentHash};  // the heir's, when there is one
    // Must come before the length is reset and the bytes are freed: the length finds the group,
    // and an entry left in the index would have its freed bytes compared later. It also clears
    // bHashed, which is why the hash was copied first.
    Unindex(entry);
    tagImageNode* heir = nullptr;
    // Only bytes that others share need their first sharer found in the list.
    for (POSITION at = entry->nSharers > 0 ? m_entries.GetHeadPosition() : nullptr; at;) {
      tagImageNode* other = m_entries.GetNext(at);
      if (other == entry || other->pDataOwner != entry) continue;
      if (!heir) {
        heir = other;
        heir->bShared = 0;
        heir->pDataOwner = nullptr;
      } else {
        other->pDataOwner = heir;
      }
    }
    if (heir) {
      heir->nSharers = entry->nSharers - 1;
      // The heir is no longer marked as shared by now, otherwise Index would skip it. Passing the
      // known hash saves reading the same bytes again.
      Index(heir, hash);
    } else {
      delete[] entry->pData;
    }
  }
  entry->nSharers = 0;
  entry->pData = nullptr;
  entry->nLength = 0;
  entry->bShared = 0;
  entry->pDataOwner = nullptr;
}

// Looks for the oldest entry that owns the same bytes, narrowing by length, then by hash, then by
// a full comparison. Sharers are not indexed, so the result is an owner and chains of sharers
// cannot form. A hash worked out here goes back through the parameter for Index to use; it stays
// unknown when no entry has this length.
CCompileExImageMG::tagImageNode* CCompileExImageMG::FindIdentical(const tagImageNode* entry, const BYTE* data,
                                                                  UINT length, tagContentHash& hash) {
  const auto group = m_byLength.find(length);
  if (group == m_byLength.end() || group->second.count == 0) return nullptr;
  // An entry that is alone in its length is not in m_byContent yet, so the search below would miss
  // it.
  HashLoneCandidate(length);
  if (!hash.known) hash = {true, COMMON_EX::HashBytes(data, length)};
  tagImageNode* first = nullptr;
  const auto [from, to] = m_byContent.equal_range(hash.value);
  for (auto at = from; at != to; ++at) {
    tagImageNode* other = at->second;
    // Once a match is found, younger entries are passed over without comparing their bytes.
    if (other == entry || other->nLength != length || (first && first->nOrder < other->nOrder)) continue;
    // Equal hashes do not prove equal bytes, so the bytes decide.
    if (std::memcmp(other->pData, data, length) == 0) first = other;
  }
  return first;
}

// Puts off hashing the first entry of a length until a second block of that length turns up. A
// length that occurs once costs no hash here.
void CCompileExImageMG::HashLoneCandidate(UINT length) {
  const auto group = m_byLength.find(length);
  if (group == m_byLength.end() || !group->second.unhashed) return;
  tagImageNode* lone = group->second.unhashed;
  group->second.unhashed = nullptr;
  lone->nContentHash = COMMON_EX::HashBytes(lone->pData, lone->nLength);
  lone->bHashed = true;
  m_byContent.emplace(lone->nContentHash, lone);
}

// Makes an owner's bytes findable; entries without bytes and sharers are skipped. The first block
// of 9600 bytes, say, is only noted as unhashed. When a second one comes, the count becomes 2, the
// first is hashed into m_byContent and the second follows it. A hash that is already known goes
// straight in, even for a lone entry.
void CCompileExImageMG::Index(tagImageNode* entry, tagContentHash hash) {
  if (!entry->pData || entry->bShared) return;
  tagLengthGroup& group = m_byLength[entry->nLength];
  ++group.count;
  if (group.count == 1 && !hash.known) {
    group.unhashed = entry;
    entry->bHashed = false;
    return;
  }
  HashLoneCandidate(entry->nLength);
  entry->nContentHash = hash.known ? hash.value : COMMON_EX::HashBytes(entry->pData, entry->nLength);
  entry->bHashed = true;
  m_byContent.emplace(entry->nContentHash, entry);
}

void CCompileExImageMG::Index(tagImageNode* entry) { Index(entry, tagContentHash{}); }

void CCompileExImageMG::Unindex(tagImageNode* entry) {
  const auto group = m_byLength.find(entry->nLength);
  if (group == m_byLength.end()) return;
  // The count drops only if the entry was really indexed, so a call for one that was not leaves
  // the group's count right.
  bool found = false;
  if (group->second.unhashed == entry) {
    group->second.unhashed = nullptr;
    found = true;
  } else if (entry->bHashed) {
    const auto [from, to] = m_byContent.equal_range(entry->nContentHash);
    for (auto at = from; at != to; ++at)
      if (at->second == entry) {
        // Erasing invalidates the iterator, so the loop has to end here.
        m_byContent.erase(at);
        found = true;
        break;
      }
  }
  entry->bHashed = false;
  if (found && --group->second.count == 0) m_byLength.erase(group);
}

// Encodes once at the normal quality and, if the result exceeds kLargestJpeg, once more at the
// fallback quality; the second result is taken whatever its size. A failed encoding leaves the
// entry with no bytes and length 0.
void CCompileExImageMG::EncodeJpeg(tagImageNode* entry, const RECT& rect) {
  CGUIEXDC& surface = *entry->pSurface;
  const int x = rect.left, y = rect.top;
  const int w = static_cast<int>(WidthOf(rect)), h = static_cast<int>(HeightOf(rect));
  BYTE* data = nullptr;
  int size = 0;
  surface.EncodeJpeg(&data, &size, x, y, w, h, kJpegQuality, 0);
  if (size > kLargestJpeg) {
    delete[] data;
    data = nullptr;
    size = 0;
    surface.EncodeJpeg(&data, &size, x, y, w, h, kJpegFallbackQuality, 0);
  }
  entry->pData = data;
  entry->nLength = data ? static_cast<UINT>(size) : 0;
  Index(entry);
}

// Replaces the entry's bytes with a fresh reading of its surface. In JPEG mode rotate and blueHigh
// have no effect. The old bytes are released before the new ones are made, so after a failed
// export the entry has the new rect but no bytes.
int CCompileExImageMG::UpdateImage(POSITION position, const RECT& rect, int rotate, int blueHigh) {
  tagImageNode* entry = EntryAt(position);
  if (!entry) return 0;
  // With the path emptied, the entry's destructor no longer deletes that file.
  entry->strFilePath.Empty();
  ReleaseData(entry);
  entry->rect = rect;
  if (m_bJpeg) {
    EncodeJpeg(entry, rect);
    return entry->pData ? 1 : 0;
  }
  BYTE* data = nullptr;
  int size = 0;
  if (!entry->pSurface->ExportRGB565(&data, &size, rect.left, rect.top, static_cast<int>(WidthOf(rect)),
                                     static_cast<int>(HeightOf(rect)), rotate ? 270 : 0, blueHigh))
    return 0;
  Store565(entry, data, static_cast<UINT>(size));
  return 1;
}

int CCompileExImageMG::UpdateImageAroundPlain(POSITION position, const RECT& rect, int blueHigh, const CGUIEXDC& plain,
                                              const RECT* areas, int areaCount) {
  tagImageNode* entry = EntryAt(position);
  // Refused in JPEG mode before anything is released, so the entry keeps what it had.
  if (!entry || m_bJpeg) return 0;
  entry->strFilePath.Empty();
  ReleaseData(entry);
  entry->rect = rect;
  BYTE* data = nullptr;
  int size = 0;
  if (!entry->pSurface->ExportRGB565AroundPlain(plain, areas, areaCount, &data, &size, rect.left, rect.top,
                                                static_cast<int>(WidthOf(rect)), static_cast<int>(HeightOf(rect)),
                                                blueHigh))
    return 0;
  Store565(entry, data, static_cast<UINT>(size));
  return 1;
}

// Takes over the data block: it is either kept by the entry or freed in favour of an equal one.
// The entry must hold no bytes on the way in, because its pointer is overwritten. Masks, JPEGs and
// file bytes are indexed too and can serve as the owner, but only blocks that come through here
// are looked up for sharing.
void CCompileExImageMG::Store565(tagImageNode* entry, BYTE* data, UINT length) {
  tagContentHash hash;
  if (tagImageNode* owner = FindIdentical(entry, data, length, hash)) {
    delete[] data;
    entry->pData = owner->pData;
    entry->nLength = owner->nLength;
    entry->bShared = 1;
    entry->pDataOwner = owner;
    ++owner->nSharers;
    return;
  }
  entry->pData = data;
  entry->nLength = length;
  // The hash from the search is reused, so the block is not read a second time for it.
  Index(entry, hash);
}

int CCompileExImageMG::RenderMask(POSITION position, const RECT& rect, COLORREF background) {
  tagImageNode* entry = EntryAt(position);
  if (!entry) return 0;
  ReleaseData(entry);
  entry->rect = rect;
  BYTE* data = nullptr;
  int size = 0;
  if (!entry->pSurface->ReadMonoBits(rect.left, rect.top, static_cast<int>(WidthOf(rect)),
                                     static_cast<int>(HeightOf(rect)), background, &data, &size))
    return 0;
  entry->pData = data;
  entry->nLength = static_cast<UINT>(size);
  Index(entry);
  return 1;
}

// On success the entry owns the block and frees it with delete[], so it must come from new[]. When
// 0 is returned the block was not taken and stays with the caller. Null data is accepted and
// leaves an entry of length 0.
int CCompileExImageMG::SetFileData(POSITION position, const RECT& rect, BYTE* data, UINT length) {
  tagImageNode* entry = EntryAt(position);
  if (!entry) return 0;
  ReleaseData(entry);
  entry->rect = rect;
  entry->pData = data;
  entry->nLength = data ? length : 0;
  Index(entry);
  return 1;
}

// Gives the surface back for reuse while the entry keeps its bytes. Any update has to be done
// before this.
void CCompileExImageMG::ReleaseSurface(POSITION position) {
  tagImageNode* entry = EntryAt(position);
  if (entry) m_pSurfaces->Give(std::move(entry->pSurface));
}

void CCompileExImageMG::ForgetItemPicturesOfOtherSpans() {
  // Item pictures are kept for one compile: the span of the drawings memo.
  if (m_nItemPictureSpan == m_pDrawings->GetSpan()) return;
  // Pictures and style numbers must go together: numbers start again at 1, and a picture left from
  // the old span would answer to a new style that was given the same number.
  m_itemPictures.clear();
  m_itemPictureStyles.clear();
  m_nItemPictureBytes = 0;
  m_nItemPictureSpan = m_pDrawings->GetSpan();
}

// Gives equal descriptions the same small number, so that picture keys stay short. Numbers start
// at 1; 0 means that none was given, because the memo is off, the path is empty or the room is
// used up.
std::uint32_t CCompileExImageMG::ItemPictureStyleOf(const std::vector<BYTE>& description) {
  ForgetItemPicturesOfOtherSpans();
  if (!m_pDrawings->IsOn() || m_strPath.IsEmpty()) return 0;
  const std::string key(description.begin(), description.end());
  const auto found = m_itemPictureStyles.find(key);
  if (found != m_itemPictureStyles.end()) return found->second;
  // Descriptions and pictures draw on one byte limit. Nothing is thrown out to make room; what
  // does not fit is not kept.
  if (m_nItemPictureBytes + key.size() > kMostItemPictureBytes) return 0;
  const auto number = static_cast<std::uint32_t>(m_itemPictureStyles.size() + 1);
  m_itemPictureStyles.emplace(key, number);
  m_nItemPictureBytes += key.size();
  return number;
}

std::string CCompileExImageMG::ItemPictureKey(std::uint32_t style, int item, int rotate, int blueHigh) const {
  // Five values of the same 64-bit type leave no padding between them, so equal values give equal
  // 40-byte keys. The JPEG mode is part of the key, which keeps JPEG bytes from being returned for
  // pixels.
  const std::int64_t values[] = {style, item, rotate, blueHigh, m_bJpeg};
  return std::string(reinterpret_cast<const char*>(values), sizeof values);
}

// The result points into m_itemPictures and must not be used once the pictures are cleared, by a
// new span or by ReleaseKeptSurfaces.
const CCompileExImageMG::tagItemPicture* CCompileExImageMG::FindItemPicture(const std::string& key) {
  ForgetItemPicturesOfOtherSpans();
  if (key.empty() || !m_pDrawings->IsOn()) return nullptr;
  const auto found = m_itemPictures.find(key);
  return found == m_itemPictures.end() ? nullptr : &found->second;
}

void CCompileExImageMG::KeepItemPicture(const std::string& key, POSITION position, bool pixels) {
  ForgetItemPicturesOfOtherSpans();
  if (key.empty() || m_strPath.IsEmpty() || !position || !m_pDrawings->IsOn()) return;
  // Read from the list directly rather than through EntryAt, so a picture can still be kept after
  // its surface was released.
  const tagImageNode* entry = m_entries.GetAt(position);
  if (!entry) return;
  const std::size_t size = key.size() + entry->nLength;
  if (m_nItemPictureBytes + size > kMostItemPictureBytes) return;
  tagItemPicture picture;
  picture.rect = entry->rect;
  picture.pixels = pixels;
  if (entry->pData) picture.bytes.assign(entry->pData, entry->pData + entry->nLength);
  // Bytes are counted only when the key was new; for a key already there the first picture stays.
  if (m_itemPictures.emplace(key, std::move(picture)).second) m_nItemPictureBytes += size;
}

// Adds a kept picture as an entry of its own, without a surface. The bytes are copied, so the
// entry does not depend on how long the kept picture lives.
int CCompileExImageMG::AddItemPicture(CControlBase* control, int imageIndex, const tagItemPicture& picture) {
  if (!control || m_strPath.IsEmpty()) return 0;
  auto* entry = new tagImageNode;
  entry->pControl = control;
  entry->nKind = kControlPicture;
  entry->nKey = imageIndex;
  entry->rect = picture.rect;
  entry->nOrder = m_nextOrder++;
  m_entries.AddTail(entry);
  // A picture without bytes still gets its entry, so FindImage reports it as found with null data
  // and length 0.
  if (picture.bytes.empty()) return 1;
  const UINT length = static_cast<UINT>(picture.bytes.size());
  auto* data = new BYTE[length];
  std::memcpy(data, picture.bytes.data(), length);
  if (picture.pixels) {
    Store565(entry, data, length);
    return 1;
  }
  entry->pData = data;
  entry->nLength = length;
  Index(entry);
  return 1;
}

// Returns the first match in the order of adding. The data pointer is lent: it belongs to an entry
// and ends with ReleaseData or RemoveAll.
int CCompileExImageMG::FindImage(CScreenBase* source, CControlBase* control, int key, BYTE** data,
                                 UINT* length) const {
  for (POSITION at = m_entries.GetHeadPosition(); at;) {
    const tagImageNode* entry = m_entries.GetNext(at);
    if (entry->nKey != key) continue;
    // Exactly one of source and control must be given; with both or neither, nothing matches.
    const bool match = control ? entry->nKind == kControlPicture && entry->pControl == control && !source
                               : entry->nKind == kOtherPicture && entry->pObject == source && source;
    if (!match) continue;
    if (data) *data = entry->pData;
    if (length) *length = entry->nLength;
    return 1;
  }
  return 0;
}

void CCompileExImageMG::ResetIterator() { m_cursor = m_entries.GetHeadPosition(); }

// All callers share the one cursor, so a walk starts with ResetIterator and two walks cannot be
// interleaved. At most one of source and control comes back non-null, depending on the entry's
// kind. The bytes and the entry stay the list's.
int CCompileExImageMG::NextEntry(tagImageNode** entry, CScreenBase** source, CControlBase** control, int* key,
                                 CString* path, BYTE** data, UINT* length) {
  if (!m_cursor) return 0;
  tagImageNode* next = m_entries.GetNext(m_cursor);
  if (entry) *entry = next;
  if (source) *source = next->nKind == kOtherPicture ? next->pObject : nullptr;
  if (control) *control = next->nKind == kControlPicture ? next->pControl : nullptr;
  if (key) *key = next->nKey;
  if (path) *path = next->strFilePath;
  if (data) *data = next->pData;
  if (length) *length = next->nLength;
  return 1;
}

void CCompileExImageMG::RemoveAll() {
  // Each block of bytes is freed once, by the entry that owns it; sharers leave it alone.
  // Surfaces are kept last entry first: the pool makes room by dropping the longest kept, and
  // the first entries are a page's own pictures, the largest and the next page's first need.
  for (POSITION at = m_entries.GetTailPosition(); at;) {
    tagImageNode* entry = m_entries.GetPrev(at);
    if (entry->pSurface) m_pSurfaces->Give(std::move(entry->pSurface));
    // The destructor looks at the entry's own bShared and does not follow pDataOwner, so an owner
    // may be deleted before its sharers.
    delete entry;
  }
  m_entries.RemoveAll();
  // A page is done: its controls describe their drawings again on the next page they are on.
  m_pDrawings->ForgetSubjects();
  // Both indexes hold bare pointers to the entries just deleted, so they must be emptied before
  // the next picture is looked up.
  m_byContent.clear();
  m_byLength.clear();
  m_cursor = nullptr;
}

// Surfaces still held by entries are not touched; they reach the pool through RemoveAll, which
// therefore belongs before this call.
void CCompileExImageMG::ReleaseKeptSurfaces() {
  m_pSurfaces->Clear();
  // The kept item pictures are the compile's, which ends with the memo.
  m_itemPictures.clear();
  m_itemPictureStyles.clear();
  m_nItemPictureBytes = 0;
  m_pDrawings->Stop();
  // Detaching leaves m_desktop empty, so the next entry that needs the desktop's DC fetches a new
  // one.
  if (m_desktop.GetSafeHdc()) ::ReleaseDC(nullptr, m_desktop.Detach());
}
