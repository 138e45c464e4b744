/*
 * Stores a clicked outline as bytes relative to the control's corner and turns it back into points
 * for drawing, for repair after loading and for the panel's data. SetPathPoints derives position
 * and size from the points and then writes the path; GetPathPoints is the one decoder the other
 * steps go through. Width and height carry a handler shared between polygons, which has to be
 * silent while a new path is being set. The closed flag decides between a polygon and a polyline.
 */
#include "controls/ControlPolygon.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "controls/ControlParts.h"
#include "controls/ShapeDrawing.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/EventBase.h"
#include "project/FirstGenerationTables.h"
#include "project/LayoutAttributes.h"
#include "project/events/EventPolygonSizeChanged.h"

using namespace control_parts;

namespace {

constexpr UINT kPathName = 7480;
constexpr UINT kClosedName = 7481;
constexpr UINT kTransparentName = 7482;

// Writes the low byte first and drops whatever lies above the given count: 0x1234 in two bytes
// becomes 34 12. A negative coordinate cast to UINT keeps its bit pattern, so ReadInt32 gets the
// same number back from four bytes.
void PutLittleEndian(BYTE* out, UINT value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
}

// A point's place on the surface; a stored point may lie far from the control's corner.
LONG OnSurface(int origin, LONG point) {
  // The sum is formed in 64 bits before it is clamped, because adding two 32-bit values could
  // overflow first.
  return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(origin) + point, INT_MIN, INT_MAX));
}

int ReadInt32(const BYTE* in) {
  // The bytes are joined as unsigned, so shifting the top one by 24 does not run into a sign bit.
  // FF FF FF FF reads as -1.
  return static_cast<int>(static_cast<UINT>(in[0]) | static_cast<UINT>(in[1]) << 8 | static_cast<UINT>(in[2]) << 16 |
                          static_cast<UINT>(in[3]) << 24);
}

}  // namespace

CControlPolygon::CControlPolygon(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlPolygon::ResetDefaults();
}

int CControlPolygon::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlPolygon::CreateAttributeGroups() {
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kPathName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBool, kClosedName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kTransparentName);
}

void CControlPolygon::BindAttributes() {
  // Counted from the end, the closed flag is at 0 and the path at 1, because CreateAttributeGroups
  // appends the path first. Changing that order, or appending another hidden attribute after them,
  // means changing these positions too.
  m_pClosed = FromEnd(GetHideAttributes(), 0);
  m_pPath = FromEnd(GetHideAttributes(), 1);
  m_pTransparent = FromEnd(GetDisplayAttributes(), 0);
  Rename(m_pClosed, kClosedName);
  Rename(m_pPath, kPathName);
  Rename(m_pTransparent, kTransparentName);
  if (CAttrList* layout = GetLayoutAttributes()) {
    for (int slot : {CLayoutAttributes::kWidth, CLayoutAttributes::kHeight}) {
      if (CAttributeBase* size = layout->GetBound(slot)) size->SetPostChangeHandler(CEventPolygonSizeChanged::GetInstance());
    }
  }
  shape_drawing::HideUnusedAppearance(this, shape_drawing::kKeepBackColor);
  CControlBase::BindAttributes();
}

void CControlPolygon::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetBackColor(0xFFFFFF);
  SetTransparent(1);
  SetTransparentColor(0xFF00FF);
  SetBoolOf(m_pClosed, 0);
}

// The clicked points span the control without the + 1 of a drag: the last point lies on
// the right and bottom edges.
int CControlPolygon::SetPathPoints(const POINT* points, int count, int closed) {
  // A return of 1 means the input was refused and nothing was changed; 0 means the path was
  // stored.
  if (!points || count <= 0) return 1;
  int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minX = std::min<int>(minX, points[i].x);
    maxX = std::max<int>(maxX, points[i].x);
    minY = std::min<int>(minY, points[i].y);
    maxY = std::max<int>(maxY, points[i].y);
  }
  SetX(minX);
  SetY(minY);
  CEventBase* sizeHandler = CEventPolygonSizeChanged::GetInstance();
  // SetWidth and SetHeight could run this handler while the old path is still stored. It is one
  // shared instance, so it is off for the other polygons as well until it is enabled again; no
  // early return may come between the two calls.
  sizeHandler->SetEnabled(0);
  SetWidth(maxX - minX);
  SetHeight(maxY - minY);
  sizeHandler->SetEnabled(1);
  // The size is read back and caps each point, so none is stored beyond the control's right or
  // bottom edge. Points (10, 20) and (50, 80) give a corner of (10, 20) and a size of 40 by 60,
  // and are stored as (0, 0) and (40, 60).
  const int width = GetWidth(), height = GetHeight();
  std::vector<BYTE> path(static_cast<std::size_t>(count) * kPointSize);
  for (int i = 0; i < count; ++i) {
    const int x = std::min<int>(points[i].x - minX, width);
    const int y = std::min<int>(points[i].y - minY, height);
    PutLittleEndian(&path[static_cast<std::size_t>(i) * kPointSize], static_cast<UINT>(x), 4);
    PutLittleEndian(&path[static_cast<std::size_t>(i) * kPointSize + 4], static_cast<UINT>(y), 4);
  }
  SetPolygonPath(path.data(), static_cast<UINT>(path.size()));
  // Passing 0 leaves the flag as it stands; a new polygon starts open through ResetDefaults.
  if (closed) SetBoolOf(m_pClosed, 1);
  return 0;
}

// A point is stored relative to the control's corner and lies within the control, which lies
// on the page: one further from the corner than a page's length comes from a damaged or
// hostile record and is pulled in to that distance. All others are kept as stored.
void CControlPolygon::FixAfterLoad() {
  shape_drawing::HoldLineWidth(this);
  int width = 0, height = 0;
  // Without a reach to measure against, the path stays as loaded.
  if (!shape_drawing::PageReach(this, width, height)) return;
  std::vector<POINT> points = GetPathPoints();
  bool changed = false;
  for (POINT& point : points) {
    const POINT held{shape_drawing::HoldWithinReach(point.x, width), shape_drawing::HoldWithinReach(point.y, height)};
    changed = changed || held.x != point.x || held.y != point.y;
    point = held;
  }
  // An unchanged path is not written back.
  if (!changed) return;
  // The buffer takes the stored length and the stored bytes first, so a tail shorter than a point
  // survives. Of 20 bytes, 16 are rewritten as two points and the last 4 are kept.
  std::vector<BYTE> path(static_cast<std::size_t>(BytesLengthOf(m_pPath)));
  CopyBytesOf(m_pPath, path.data(), static_cast<UINT>(path.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    PutLittleEndian(&path[i * kPointSize], static_cast<UINT>(points[i].x), 4);
    PutLittleEndian(&path[i * kPointSize + 4], static_cast<UINT>(points[i].y), 4);
  }
  SetPolygonPath(path.data(), static_cast<UINT>(path.size()));
}

// The panel reads 16-bit points: the first half of a block as long as the stored path.
int CControlPolygon::AppendCompileData(int kind, tagFirstGenerationData& data) {
  if (kind != tagFirstGenerationData::kBlocks) return 0;
  const std::vector<POINT> points = GetPathPoints();
  // The block keeps the stored length although each point shrinks from 8 bytes to 4. Three points
  // make a block of 24 bytes: the first 12 hold coordinates and the rest stay zero from the
  // value-initialised array.
  const UINT length = static_cast<UINT>(BytesLengthOf(m_pPath));
  if (points.empty() || length == 0) return 0;
  std::unique_ptr<BYTE[]> block(new BYTE[length]());
  for (std::size_t i = 0; i < points.size(); ++i) {
    PutLittleEndian(&block[i * 4], static_cast<UINT>(points[i].x) & 0xFFFF, 2);
    PutLittleEndian(&block[i * 4 + 2], static_cast<UINT>(points[i].y) & 0xFFFF, 2);
  }
  // The offset is read before the block is handed over, so that it names the place this block will
  // take. AdoptBlock then receives ownership, and block is empty afterwards.
  SetCompileDataOffset(data.NextBlockOffset());
  return static_cast<int>(data.AdoptBlock(std::move(block), length));
}

void CControlPolygon::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  std::vector<POINT> points = GetPathPoints();
  if (points.empty()) return;
  for (POINT& point : points) point = {OnSurface(x, point.x), OnSurface(y, point.y)};
  const bool closed = IsClosed() != 0;
  // An open line encloses no area, so it asks for transparent tools whatever its own attribute
  // says.
  shape_drawing::CShapeTools tools(surface, this, !closed || IsOwnTransparent() != 0);
  CDC* dc = tools.GetDC();
  if (!dc) return;
  const int count = static_cast<int>(points.size());
  if (closed) dc->Polygon(points.data(), count);
  else dc->Polyline(points.data(), count);
}

void CControlPolygon::SetPolygonPath(const BYTE* bytes, UINT length) { SetBytesOf(m_pPath, bytes, length); }

std::vector<POINT> CControlPolygon::GetPathPoints() {
  std::vector<POINT> points;
  const int length = BytesLengthOf(m_pPath);
  // A path of one point still draws; anything shorter than a point is no path.
  if (length <= 4) return points;
  std::vector<BYTE> bytes(static_cast<std::size_t>(length));
  UINT copied = static_cast<UINT>(length);
  m_pPath->GetBytes(bytes.data(), copied);
  // The count rests on the number of bytes GetBytes reported, and the division drops an incomplete
  // last point.
  const std::size_t count = copied / kPointSize;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    points.push_back(POINT{ReadInt32(&bytes[i * kPointSize]), ReadInt32(&bytes[i * kPointSize + 4])});
  return points;
}

int CControlPolygon::IsClosed() { return IntOf(m_pClosed) != 0 ? 1 : 0; }
int CControlPolygon::IsOwnTransparent() { return IntOf(m_pTransparent) != 0 ? 1 : 0; }
