// The compile-time picture cache: every control picture and screen background a compile
// renders, as the panel takes it (5-6-5 pixels, JPEG for the web export, a 1-bit mask or a
// file's bytes), kept between the screen compile that draws and the device backend that adds
// the bytes to the package. Identical 5-6-5 renderings are stored once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {
class CGUIEXDC;
class CSurfacePool;
class CDrawingMemo;
}
class CControlBase;
class CScreenBase;
class CWnd;

class CCompileExImageMG {
 public:
  enum Kind { kControlPicture = 0, kOtherPicture = 1 };
  // Design drawing makes no control picture larger than this on either side; pictures sized
  // from project data are held to the same.
  static constexpr long long kLargestSide = 8192;
  // Above this a web-export JPEG is encoded again at the lower quality.
  static constexpr int kLargestJpeg = 819200;
  static constexpr int kJpegQuality = 100;
  static constexpr int kJpegFallbackQuality = 80;

  struct tagImageNode {
    tagImageNode();
    tagImageNode(const tagImageNode&) = delete;
    tagImageNode& operator=(const tagImageNode&) = delete;
    // Deletes the surface and, when it is set and exists, the temporary file.
    ~tagImageNode();

    CControlBase* pControl = nullptr;  // kind 0
    CScreenBase* pObject = nullptr;    // kind 1
    int nKind = kControlPicture;
    int nKey = 0;  // the picture's index within the control, or the caller's number
    std::unique_ptr<COM_GUI_EX::CGUIEXDC> pSurface;
    // A temporary file that goes with the entry: deleted when the entry is.
    CString strFilePath;
    RECT rect{0, 0, 0, 0};
    BYTE* pData = nullptr;  // new[] bytes, freed by the entry unless shared
    UINT nLength = 0;
    int bShared = 0;
    tagImageNode* pDataOwner = nullptr;
    // The cache's own: the entry's place in the list; while it holds bytes of its own, their
    // hash, under which the cache finds it among the candidates for sharing (taken only once
    // another entry's bytes are as long), and how many entries share them.
    std::size_t nOrder = 0;
    std::size_t nContentHash = 0;
    bool bHashed = false;
    int nSharers = 0;
  };

  CCompileExImageMG();
  CCompileExImageMG(const CCompileExImageMG&) = delete;
  CCompileExImageMG& operator=(const CCompileExImageMG&) = delete;
  virtual ~CCompileExImageMG();

  static CCompileExImageMG& GetInstance();

  void SetProjectPath(LPCSTR path);
  LPCSTR GetProjectPath() const { return m_strPath; }
  // The window whose DC the surfaces are made compatible with (null: the desktop's), and
  // whether pictures are encoded as JPEG (the web export) instead of 5-6-5 pixels.
  void SetMode(CWnd* window, int jpeg);
  int IsJpegMode() const { return m_bJpeg; }
  // Set while the web export renders controls for the web service; controls read it.
  void SetWebExport(int on) { m_nWebExport = on; }
  int GetWebExport() const { return m_nWebExport; }

  // A new entry's surface for the caller to draw into: the rectangle's size when given, else
  // the control's. Null with no compile path, no control, or a size of nothing or beyond the
  // largest side. It starts black, or unpainted when the caller covers all of it first.
  COM_GUI_EX::CGUIEXDC* AddControlImage(CControlBase* control, int imageIndex, POSITION* position,
                                        tagImageNode** entry, const RECT* rect = nullptr, bool unpainted = false);
  // The same for another source (a screen), sized to it. Its pixels start unpainted: the
  // caller covers the whole surface (a screen's background does) before converting it.
  COM_GUI_EX::CGUIEXDC* AddImage(CScreenBase* source, POSITION* position, int key);

  // Converts the region of the entry's surface into its data. 1, or 0 with no compile path,
  // no surface, or when the surface cannot be converted.
  int UpdateImage(POSITION position, const RECT& rect, int rotate, int blueHigh);
  // The same, unturned, for a surface that holds `plain`'s colour everywhere outside the
  // areas: only the areas' pixels are read (a page of colours alone is painted only there).
  int UpdateImageAroundPlain(POSITION position, const RECT& rect, int blueHigh, const COM_GUI_EX::CGUIEXDC& plain,
                             const RECT* areas, int areaCount);
  // The data becomes a mask of the region's pixels that differ from the background.
  int RenderMask(POSITION position, const RECT& rect, COLORREF background);
  // The entry takes a file's bytes (a new[] block) as its data; on 0 the caller keeps them.
  int SetFileData(POSITION position, const RECT& rect, BYTE* data, UINT length);

  // The entry's surface, drawn and converted, goes to the kept surfaces: a control of many
  // items holds one surface at a time, not one per item. The entry keeps its bytes.
  void ReleaseSurface(POSITION position);

  // Pictures of items that draw themselves whole (nothing of the page beneath shows in
  // them), kept by what draws them for the rest of the compile's pages: the items of a bar
  // of one style on many pages are drawn once. The key is the caller's; empty keeps nothing.
  struct tagItemPicture {
    RECT rect{0, 0, 0, 0};
    bool pixels = false;  // 5-6-5 pixels, shared like a drawn picture's; else a mask or JPEG
    std::vector<BYTE> bytes;
  };
  // The number of a control's drawing by its description (the bytes of its attributes), the
  // same for equal descriptions while the compile's drawings memo is on; 0 when it is off.
  std::uint32_t ItemPictureStyleOf(const std::vector<BYTE>& description);
  // The key of an item's picture of that style, drawn with that rotation and colour order.
  std::string ItemPictureKey(std::uint32_t style, int item, int rotate, int blueHigh) const;
  // The kept picture under the key, null when none.
  const tagItemPicture* FindItemPicture(const std::string& key);
  // Keeps a copy of the entry's converted picture under the key, while the kept pictures'
  // bytes stay within kMostItemPictureBytes.
  void KeepItemPicture(const std::string& key, POSITION position, bool pixels);
  // A control's entry holding a copy of a kept picture, with no surface. 1, or 0 with no
  // compile path or no control.
  int AddItemPicture(CControlBase* control, int imageIndex, const tagItemPicture& picture);
  static constexpr std::size_t kMostItemPictureBytes = 64u * 1024 * 1024;

  // The data of the source's picture (control null) or of the control's (source null).
  int FindImage(CScreenBase* source, CControlBase* control, int key, BYTE** data, UINT* length) const;

  void ResetIterator();
  int NextEntry(tagImageNode** entry, CScreenBase** source, CControlBase** control, int* key, CString* path,
                BYTE** data, UINT* length);
  int GetCount() const { return static_cast<int>(m_entries.GetCount()); }

  // Drops the entries; their surfaces are kept for the next ones (KeptSurfaces).
  void RemoveAll();
  // Surfaces of dropped entries, for the next entries and for the compile's other drawing;
  // emptied when a compile's screens are done (ReleaseKeptSurfaces).
  COM_GUI_EX::CSurfacePool& KeptSurfaces() { return *m_pSurfaces; }
  // Empties the kept surfaces and the kept item pictures, and gives back the desktop DC the
  // entries' surfaces were made from.
  void ReleaseKeptSurfaces();
  // The controls' drawings a compile's pages share (DrawingMemo.h): on while the compile
  // draws its pages, forgotten when it is done.
  COM_GUI_EX::CDrawingMemo& Drawings() { return *m_pDrawings; }

 private:
  // Unpainted: the surface's pixels are left as they come, for a caller that covers them all.
  tagImageNode* CreateEntry(long long width, long long height, POSITION* position, bool unpainted);
  tagImageNode* EntryAt(POSITION position) const;
  // Frees or hands on the entry's bytes: an entry whose bytes others share leaves them to the
  // first of those, so re-rendering a picture never pulls bytes from under its sharers.
  void ReleaseData(tagImageNode* entry);
  // A hash of the bytes, for comparing only the candidates that hash alike.
  struct tagContentHash {
    bool known = false;
    std::size_t value = 0;
  };
  // The first other unshared entry in the list with byte-identical data, or null. Only the
  // entries whose bytes hash alike are compared, and nothing is hashed while no other entry's
  // bytes are as long: a page's picture is seldom, and hashing it would cost a pass over it.
  // The data's hash is left in `hash` when it was taken.
  tagImageNode* FindIdentical(const tagImageNode* entry, const BYTE* data, UINT length, tagContentHash& hash);
  // The entry, holding bytes of its own, becomes a candidate for sharing (Index) or stops
  // being one (Unindex, before its bytes go or pass to another).
  void Index(tagImageNode* entry);
  void Index(tagImageNode* entry, tagContentHash hash);
  void Unindex(tagImageNode* entry);
  // The lone candidate of its length gets its hash, once a second one of that length comes.
  void HashLoneCandidate(UINT length);
  void EncodeJpeg(tagImageNode* entry, const RECT& rect);
  // The entry takes the 5-6-5 bytes (a new[] block), or shares the first identical ones.
  void Store565(tagImageNode* entry, BYTE* data, UINT length);

  CList<tagImageNode*> m_entries;
  std::size_t m_nextOrder = 0;
  // Unshared entries with bytes: by hash, and how many there are of each length with the one
  // of a length that is still alone and not hashed.
  struct tagLengthGroup {
    int count = 0;
    tagImageNode* unhashed = nullptr;
  };
  std::unordered_multimap<std::size_t, tagImageNode*> m_byContent;
  std::unordered_map<UINT, tagLengthGroup> m_byLength;
  CString m_strPath;
  POSITION m_cursor = nullptr;
  CWnd* m_pWindow = nullptr;
  CDC m_desktop;
  std::unique_ptr<COM_GUI_EX::CSurfacePool> m_pSurfaces;
  std::unique_ptr<COM_GUI_EX::CDrawingMemo> m_pDrawings;
  int m_bJpeg = 0;
  int m_nWebExport = 0;
  void ForgetItemPicturesOfOtherSpans();
  std::unordered_map<std::string, tagItemPicture> m_itemPictures;
  std::unordered_map<std::string, std::uint32_t> m_itemPictureStyles;
  std::size_t m_nItemPictureBytes = 0;
  std::uint64_t m_nItemPictureSpan = 0;
};
