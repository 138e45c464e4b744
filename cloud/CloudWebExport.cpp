// The web pages of a project: a page record per screen with its background picture, and the
// records of its live web controls with their state pictures, texts, colours and bindings.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "cloud/CloudAccessManage.h"
#include "cloud/CloudJsonText.h"
#include "cloud/CloudWebControl.h"
#include "cloud/CommNode.h"
#include "cloud/CurveChannelCount.h"
#include "controls/ControlBButton.h"
#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveDay.h"
#include "controls/ControlHistoryList.h"
#include "controls/ControlImageList.h"
#include "controls/ControlLight.h"
#include "controls/ControlPButton.h"
#include "controls/ControlPanel.h"
#include "controls/ControlPanelPic.h"
#include "controls/ControlParts.h"
#include "controls/ControlProgressBar.h"
#include "controls/ControlProgressBarLimit.h"
#include "controls/ControlSLight.h"
#include "controls/ControlTextListBase.h"
#include "controls/ControlWButton.h"
#include "controls/CurveRecords.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "foundation/common/Language.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

// Language text used as font name when the control's font index yields an empty name.
constexpr UINT kDefaultFontText = 8200;
constexpr UINT kAsciiTimeDisplayType = 7650;
constexpr UINT kCountText = 7951;
constexpr UINT kDisplayText = 7953;
constexpr UINT kListItemCountText = 7541;
// Both ids are handed to one lookup, so the attribute is found under either of them.
constexpr UINT kDisplayStatusTexts[] = {7543, 8800};
constexpr UINT kVerticalMaxText = 7802;
constexpr UINT kVerticalMinText = 7803;
constexpr UINT kDynamicVerticalText = 7813;
constexpr int kPictureProgressType = 28;

// A COLORREF keeps red in its lowest byte, while the web text starts with red, so the bytes are
// taken from low to high: 0x00BC7200 becomes #0072BC.
CString ColorText(COLORREF colour) {
  return FormatText("#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF), static_cast<unsigned>((colour >> 8) & 0xFF),
                static_cast<unsigned>((colour >> 16) & 0xFF));
}

const char* Bool(bool value) { return value ? "true" : "false"; }

// Searches the data, custom, display and hide groups in that order and returns the first hit, so
// an attribute in an earlier group hides one with the same id in a later group. The result is null
// when no group has it.
CAttributeBase* Named(CControlBase& control, std::initializer_list<UINT> ids) {
  for (CAttrList* group :
       {static_cast<CAttrList*>(control.GetDataAttributes()), static_cast<CAttrList*>(control.GetCustomAttributes()),
        static_cast<CAttrList*>(control.GetDisplayAttributes()),
        static_cast<CAttrList*>(control.GetHideAttributes())}) {
    if (CAttributeBase* attribute = control_parts::FindNamed(group, ids)) return attribute;
  }
  return nullptr;
}

int NamedInt(CControlBase& control, std::initializer_list<UINT> ids) {
  return control_parts::IntOf(Named(control, ids));
}

double NamedDouble(CControlBase& control, std::initializer_list<UINT> ids) {
  return control_parts::DoubleOf(Named(control, ids));
}

// The page-wide part every control record starts with.
CString Head(int type, int id, int x, int y, int w, int h) {
  // The JSON object is left open on purpose: the caller's format goes on with a comma and must
  // supply the closing brace.
  return FormatText("{\"type\":%d,\"id\":%d,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d", type, id, x, y, w, h);
}

CString Head(int type, int id, CControlBase& c) {
  return Head(type, id, c.GetX(), c.GetY(), c.GetWidth(), c.GetHeight());
}

// The addresses joined for a JSON array: each in quotes.
CString QuotedList(const std::vector<CString>& urls, std::size_t count) {
  // The count may be smaller than the list, which lets a caller hold back the last address. Beyond
  // the end of the list an empty string is written, so the array still has count entries and each
  // position keeps its meaning.
  CString list;
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) list += ",";
    list += "\"";
    list += i < urls.size() ? JsonEscaped(urls[i]) : CString();
    list += "\"";
  }
  return list;
}

// The two light classes are tried in turn, and a control that is neither reports status 0.
int LightDisplayStatus(CControlBase* control) {
  if (auto* light = dynamic_cast<CControlLight*>(control)) return light->GetDisplayStatus();
  if (auto* light = dynamic_cast<CControlSLight*>(control)) return light->GetDisplayStatus();
  return 0;
}

}  // namespace

// ExportControl calls this for each control it handles, even one that writes no record, and
// ExportPage calls it once more per page. The total in m_nTotalSteps has to count both, or the
// progress will not end at full.
void CCloudAccessManage::StepDone() {
  ++m_nStepsDone;
  SetProgress(static_cast<WORD>(m_nStepsDone), static_cast<WORD>(m_nTotalSteps));
  PostProgress();
}

// The size is returned as digits without quotes and goes into the JSON as a number. It is rounded
// to a whole point size, so 9.75 becomes 10.
void CCloudAccessManage::GetFontAndColorTexts(CControlBase* control, CString& foreColor, CString& fontName,
                                              CString& fontSize) {
  foreColor = ColorText(control->GetForeColor());
  CString name = CFontNameDspF::GetInstance()->GetFontName(control->GetFontNameIndex());
  if (name.IsEmpty()) name = CLanguage::GetInstance().LoadText(kDefaultFontText);
  fontName = AnsiJson(name);
  fontSize = FormatText("%.0f", CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 0));
}

// Uploads one stored picture, of a screen or of a control, and returns its address already escaped
// for JSON. The result is empty when the picture is not in the image store. UploadPictures differs
// here: it returns raw addresses that its callers must escape.
CString CCloudAccessManage::UploadPicture(CScreenBase* screen, CControlBase* control, int key) {
  BYTE* data = nullptr;
  UINT length = 0;
  CString url;
  if (CCompileExImageMG::GetInstance().FindImage(screen, control, key, &data, &length) && data != nullptr)
    UploadImage(data, static_cast<int>(length), url);
  return JsonEscaped(url);
}

// Sends the pictures of several keys in one request and returns one address per key, in key order.
// Callers rely on that size when they index the result directly. With foundOnly a missing picture
// is left out of the request; without it, the picture goes along as a null pointer with length 0.
std::vector<CString> CCloudAccessManage::UploadPictures(CControlBase* control, const std::vector<int>& keys,
                                                        bool foundOnly) {
  std::vector<const BYTE*> pictures;
  std::vector<int> sizes;
  // Remembers which key each sent picture belongs to, since skipped keys shift the request. For
  // keys 1 and 2 with only 2 found, one picture is sent, positions holds 1, and the first returned
  // address lands in addresses[1].
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    BYTE* data = nullptr;
    UINT length = 0;
    const bool found =
        CCompileExImageMG::GetInstance().FindImage(nullptr, control, keys[i], &data, &length) && data != nullptr;
    if (!found && foundOnly) continue;
    // Only the pointer is kept, not a copy, so the image store must stay unchanged until the
    // upload below has returned.
    pictures.push_back(found ? data : nullptr);
    sizes.push_back(found ? static_cast<int>(length) : 0);
    positions.push_back(i);
  }
  // Every asked key gets an address, empty where no picture or no answer came for it.
  std::vector<CString> addresses(keys.size());
  // With foundOnly and no picture found there is nothing to send, and the empty addresses are
  // returned without a request.
  if (pictures.empty()) return addresses;
  std::vector<CString> urls;
  UploadImages(pictures, sizes, urls);
  // The answer may hold fewer addresses than pictures were sent; the second bound leaves the
  // remaining ones empty.
  for (std::size_t i = 0; i < positions.size() && i < urls.size(); ++i) addresses[positions[i]] = urls[i];
  return addresses;
}

// Adds a record to the control list of the current page. ExportPage later sets this text between
// square brackets, so records are joined by commas here and carry no brackets of their own.
void CCloudAccessManage::AppendControlRecord(const CString& record) {
  if (!m_strPageControls.IsEmpty()) m_strPageControls += ",";
  m_strPageControls += record;
}

// Writes the page record around the control records gathered in m_strPageControls. It must
// therefore run after ExportPageControls for the same screen, and the gathered text must be
// emptied before the next screen starts. The background is the picture stored under key 0, so that
// has to be rendered beforehand.
int CCloudAccessManage::ExportPage(CScreenBase* screen) {
  const CString background = UploadPicture(screen, nullptr, 0);
  const CString name = AnsiJson(screen->GetPageName());
  if (!m_strPageList.IsEmpty()) m_strPageList += ",";
  m_strPageList += FormatText(
      "{\"type\":1,\"idx\":%d,\"name\":\"%s\",\"bgColor\":\"%s\",\"bgImage\":\"%s\",\"ctrls\":[%s],\"selectedCnt\":0,"
      "\"offside\":{\"x\":10,\"y\":8}}",
      m_nPageIndex, name.GetString(), ColorText(screen->GetBackColor()).GetString(), background.GetString(),
      m_strPageControls.GetString());
  StepDone();
  return 0;
}

// Numbers the controls of one page afresh. The counter is raised before each use, so the first id
// is 1. On a cover page the status control and its frame lines take the first ids and come first
// in the record list; the screen's own controls follow in iterator order.
int CCloudAccessManage::ExportPageControls(CScreenBase* screen, int cover) {
  m_nControlId = 0;
  if (cover) WriteCoverStatusControl(screen);
  screen->ResetControlIterator();
  while (CControlBase* control = screen->GetNextControl()) {
    // Controls outside the export set take no id and count no step.
    if (!IsCloudWebControl(control, 0, 0)) continue;
    // A non-zero result ends the page at once and is handed to the caller.
    if (const int result = ExportControl(control)) return result;
  }
  return 0;
}

// Renders the cover and its status pictures, then writes its controls and its page record. The
// order is fixed: uploads find only what has been rendered, and the page record needs the finished
// control records. A project without a cover returns 0 and leaves the page index alone.
int CCloudAccessManage::ExportCoverPage() {
  if (m_pProject == nullptr || !m_pProject->HasCloudCover()) return 0;
  CScreenBase* cover = m_pProject->GetCloudCoverScreen();
  if (cover == nullptr) return 0;
  // Starts from an empty store, so that the lookups by key below find pictures of this cover and
  // not earlier ones.
  CCompileExImageMG::GetInstance().RemoveAll();
  cover->RenderBackgroundImage(0, 1);
  if (CScrCloudCoverStyleAttributes* style = cover->GetCloudCoverAttributes()) {
    // The loop switches the display status to render each picture, so the current one is kept here
    // and put back afterwards.
    const int shown = style->GetDisplayStatus();
    for (int n = 0; n < CScrCloudCoverStyleAttributes::kStatusCount; ++n) {
      // A status without image data is not rendered, so no picture for it is found later.
      if (style->GetStatusImageData(n, nullptr, 0) <= 0) continue;
      style->SetDisplayStatus(n);
      // Key 0 belongs to the plain page, so status n is stored under n + 1: status 0 under key 1
      // and status 5 under key 6. WriteCoverStatusControl reads them back by the same rule.
      cover->RenderBackgroundImage(n + 1, 0);
    }
    style->SetDisplayStatus(shown);
  }
  m_strPageControls.Empty();
  if (const int result = ExportPageControls(cover, 1)) return result;
  if (const int result = ExportPage(cover)) return result;
  // Moves on only now because the bindings and the page record above both write the current index.
  ++m_nPageIndex;
  return 0;
}

// Writes the cover's status display as one record of web type 6 covering the whole page, with a
// picture for each status. If the device has a status frame, four thin line records follow.
// Without cover attributes nothing is written and no id is used.
void CCloudAccessManage::WriteCoverStatusControl(CScreenBase* cover) {
  if (cover->GetCloudCoverAttributes() == nullptr) return;
  CString status[CScrCloudCoverStyleAttributes::kStatusCount];
  for (int n = 0; n < CScrCloudCoverStyleAttributes::kStatusCount; ++n) {
    // Without a picture of its own the first status shows the plain page.
    const bool own = n != 0 || CCompileExImageMG::GetInstance().FindImage(cover, nullptr, 1, nullptr, nullptr);
    // Status 3 uploads key 4. Status 0 uploads key 1 if it was rendered, otherwise key 0. Any
    // other status without a picture gets an empty address.
    status[n] = UploadPicture(cover, nullptr, own ? n + 1 : 0);
  }
  // This record does not pass through ExportControl, so the id is raised by hand. It must happen
  // before BindCoverStatus, which writes the id into the binding.
  ++m_nControlId;
  CString param;
  BindCoverStatus(cover, param);
  AppendControlRecord(FormatText(
      "%s,\"selected\":false,\"off\":\"%s\",\"on\":\"%s\",\"on2\":\"%s\",\"on3\":\"%s\",\"on4\":\"%s\",\"on5\":\"%s\","
      "\"param\":%s,\"default\":true,\"decimalPoint\":0,\"mainSel\":true,\"viewStatus\":0,\"interfaceId\":1,"
      "\"multiple\":false}",
      Head(6, m_nControlId, 0, 0, cover->GetWidth(), cover->GetHeight()).GetString(), status[0].GetString(),
      status[1].GetString(), status[2].GetString(), status[3].GetString(), status[4].GetString(), status[5].GetString(),
      param.GetString()));
  CDeviceBase* device = cover->GetDevice();
  RECT frame{};
  // The status record is already written at this point; a device without a frame or without a
  // rectangle for it only leaves out the lines.
  if (device == nullptr || !device->HasStatusFrame() || !device->GetStatusFrameRect(&frame)) return;
  const struct {
    int x, y, w, h, lineType;
  } lines[] = {
      {frame.left, frame.top, frame.right - frame.left, 1, 1},
      {frame.left, frame.bottom, frame.right - frame.left, 1, 1},
      {frame.left, frame.top, 1, frame.bottom - frame.top, 2},
      {frame.right, frame.top, 1, frame.bottom - frame.top, 2},
  };
  // Each side is a control of its own on the page and needs its own id, but it has no parameter
  // and so no binding.
  for (const auto& line : lines) {
    ++m_nControlId;
    AppendControlRecord(
        FormatText("%s,\"selected\":false,\"foreColor\":\"#000000\",\"lineType\":%d,\"lineWidth\":1,\"lineTypesolid\":1,"
               "\"default\":true,\"decimalPoint\":0,\"mainSel\":false,\"multiple\":false}",
               Head(1, m_nControlId, line.x, line.y, line.w, line.h).GetString(), line.lineType));
  }
}

// Does for the cover what BindControlParam does for a control, but builds the address record from
// the style attributes, because no control stands behind it. Without a match, or without a
// parameter list or style, the text and the binding both carry parameter id 0.
void CCloudAccessManage::BindCoverStatus(CScreenBase* cover, CString& text) {
  m_nLastParamId = -1;
  CScrCloudCoverStyleAttributes* style = cover->GetCloudCoverAttributes();
  const COMM_NODE* match = nullptr;
  if (m_pParamList != nullptr && style != nullptr) {
    COMM_NODE record{};
    CDeviceBase* device = cover->GetDevice();
    record.port = static_cast<BYTE>(device != nullptr ? device->GetCoverPort() : 0);
    record.station = static_cast<BYTE>(style->GetPLCStation());
    const bool bit = style->GetDataType() != 0;
    // The two flags run opposite ways: a non-zero type in the style means a bit, while in the
    // record a bit is 0 and a register is 1. The choice also decides whether the coil or the
    // register pair of type and address is copied.
    record.dataType = bit ? 0 : 1;
    record.addressType = static_cast<BYTE>(bit ? style->GetCoil() : style->GetRegister());
    record.address = static_cast<WORD>(bit ? style->GetCoilAddr() : style->GetRegisterAddr());
    match = FindCommNodeExact(m_pParamList, record);
  }
  if (match != nullptr) m_nLastParamId = match->paramId;
  text = FormatText("[%d,%d,%d]", m_nGatewayId, m_nSubOriginalId, match != nullptr ? match->paramId : 0);
  // The control is not used by AddBinding, so null will do; the page, control and parameter ids
  // come from the members.
  AddBinding(nullptr, 1);
}

// Appends one parameter triple to a comma-joined list. A record that matches no cloud parameter is
// dropped without a placeholder, so three channels with the second unmatched give two triples and
// the third moves up.
void CCloudAccessManage::AddChannel(CString& channels, const COMM_NODE& record) {
  const COMM_NODE* match = FindCommNode(m_pParamList, record);
  if (match == nullptr) return;
  if (!channels.IsEmpty()) channels += ",";
  channels += FormatText("[%d,%d,%d]", m_nGatewayId, m_nSubOriginalId, match->paramId);
}

// Turns a history item id into an address record that FindCommNode can look up. It returns false
// when there is no project, history table or item with that id, and then leaves the caller's
// record untouched.
bool CCloudAccessManage::HistoryItemRecord(int nodeId, COMM_NODE& record) {
  CHistoryDataMG* table = m_pProject != nullptr ? m_pProject->GetHistoryDataMG() : nullptr;
  CHistoryDataNode* item = table != nullptr ? table->FindNode(nodeId) : nullptr;
  if (item == nullptr) return false;
  const tagHistoryDataNode& info = item->Info();
  // Clears whatever the caller passed in, so fields not set below do not carry old values into the
  // lookup.
  record = COMM_NODE{};
  record.port = static_cast<BYTE>(info.port);
  record.station = static_cast<BYTE>(info.station);
  record.dataType = static_cast<BYTE>(info.dataType);
  record.addressType = static_cast<BYTE>(info.addressType);
  record.address = static_cast<WORD>(info.address);
  return true;
}

// Collects the parameters of a live curve's channels, skipping those without an address. The same
// list goes into one multi-channel binding and, in brackets, into the control record. With no
// usable channel the text is [] and no binding is added.
void CCloudAccessManage::BindCurveChannels(CControlBase* curve, CString& text) {
  CString channels;
  for (int i = 0; i < GetCurveChannelCount(curve); ++i) {
    COMM_NODE record{};
    if (GetCurveChannelAddress(curve, i, &record)) AddChannel(channels, record);
  }
  AddMultiBinding(curve, channels);
  text = "[" + channels + "]";
}

// History curves name their channels by history item, so each entry is first turned into an
// address through HistoryItemRecord. Entries with no item or no matching parameter are left out;
// with none left the result is [] as for a live curve.
void CCloudAccessManage::BindHistoryCurveChannels(CControlBase* curve, CString& text) {
  const tagHistoryCurveData* data = nullptr;
  // The two classes are tried separately, each with its own accessor for the data. If neither cast
  // succeeds, data stays null and the list stays empty.
  if (auto* history = dynamic_cast<CControlHistoryCurve*>(curve)) data = history->GetCurveData();
  if (auto* day = dynamic_cast<CControlHistoryCurveDay*>(curve)) data = day->GetCurveData();
  CString channels;
  if (data != nullptr) {
    for (const tagHistoryCurveEntry& entry : data->entries) {
      COMM_NODE record{};
      if (HistoryItemRecord(static_cast<int>(entry.nodeId), record)) AddChannel(channels, record);
    }
  }
  AddMultiBinding(curve, channels);
  text = "[" + channels + "]";
}

// Builds one row per history entry whose item and cloud parameter are both found. Unlike the
// curves, which share one multi-channel binding, each row adds a single binding, all under the
// same control id. The caller supplies the array brackets, so an empty text gives an empty table.
void CCloudAccessManage::BuildHistoryTable(CControlBase* list, CString& text) {
  text.Empty();
  auto* history = dynamic_cast<CControlHistoryList*>(list);
  const tagHistoryListData* data = history != nullptr ? history->GetDetailData() : nullptr;
  if (data == nullptr) return;
  for (const tagHistoryListEntry& entry : data->entries) {
    COMM_NODE record{};
    if (!HistoryItemRecord(static_cast<int>(entry.nodeId), record)) continue;
    const COMM_NODE* match = FindCommNode(m_pParamList, record);
    if (match == nullptr) continue;
    if (!text.IsEmpty()) text += ",";
    // typeValue is the string true for a register item and false for a bit item.
    text += FormatText(
        "{\"param\":[%d,%d,%d],\"nameValue\":\"%s\",\"btnValue\":\"\",\"typeValue\":\"%s\",\"company\":\"\","
        "\"reading\":true,\"off\":\"light-off.png\",\"on\":\"light-on.png\",\"state\":1}",
        m_nGatewayId, m_nSubOriginalId, match->paramId,
        WideJson(control_parts::DecodeStored(entry.Title())).GetString(), Bool(record.dataType != 0));
    // AddBinding reads the id from this member, so it must be set anew for each row or the row
    // would be bound to the previous parameter.
    m_nLastParamId = match->paramId;
    AddBinding(list, 1);
  }
}

// The id is used up and the step counted even when WriteControlRecord writes nothing, so ids on a
// page can have gaps. Bindings and record share the id because both read m_nControlId after this
// increment.
int CCloudAccessManage::ExportControl(CControlBase* control) {
  ++m_nControlId;
  const int result = WriteControlRecord(control);
  StepDone();
  return result;
}

// Chooses the record layout by control type. The type number in the record is the web's own and
// often differs: 12 and 17 become 6, while 13, 14 and 34 become 12. Where a control has a
// parameter, it is bound before the record is built, since the record contains the text that
// binding returns.
int CCloudAccessManage::WriteControlRecord(CControlBase* control) {
  CControlBase& c = *control;
  const int type = c.GetType();
  const int id = m_nControlId;
  CString fore, font, size, param;
  GetFontAndColorTexts(control, fore, font, size);
  const CString back = ColorText(c.GetBackColor());
  const CString line = ColorText(c.GetLineColor());
  switch (type) {
    case 8: {
      auto* button = dynamic_cast<CControlBButton*>(control);
      // Keys 1 and 2 are the off and on pictures, so pictures[0] is off and pictures[1] is on. The
      // result has both entries even when neither picture exists.
      const std::vector<CString> pictures = UploadPictures(control, {1, 2}, true);
      const bool hasOff = HasPicture(control, 1);
      const bool hasOn = HasPicture(control, 2);
      // A caption is sent only for a state without a stored picture; where there is one, the text
      // stays empty. The on caption below follows the same rule with its own picture.
      const CString offText =
          hasOff || button == nullptr ? CString() : WideJson(control_parts::DecodeStored(button->GetOffText()));
      const CString onText =
          hasOn || button == nullptr ? CString() : WideJson(control_parts::DecodeStored(button->GetOnTextOrOff()));
      // The web mode is one higher for the first two values: 0 gives 1, 1 gives 2, and anything
      // else gives 3. A failed cast counts as 0 and so gives mode 1.
      const int setValue = button != nullptr ? button->GetSetValue() : 0;
      BindControlParam(control, param);
      AppendControlRecord(
          FormatText("%s,\"optPermission\":%d,\"selected\":false,\"foreColor\":\"%s\",\"fontName\":\"%s\",\"fontSize\":%s,"
                 "\"off\":\"%s\",\"on\":\"%s\",\"offText\":\"%s\",\"onText\":\"%s\",\"param\":%s,\"viewStatus\":0,"
                 "\"mode\":%d,\"interfaceId\":1,\"multiple\":false}",
                 Head(8, id, c).GetString(), c.GetOpePermissions(), fore.GetString(), font.GetString(),
                 size.GetString(), JsonEscaped(pictures[0]).GetString(), JsonEscaped(pictures[1]).GetString(),
                 offText.GetString(), onText.GetString(), param.GetString(),
                 setValue == 0   ? 1
                 : setValue == 1 ? 2
                                 : 3));
      return 0;
    }
    case 9: {
      auto* button = dynamic_cast<CControlWButton*>(control);
      if (button == nullptr) return 0;
      BindControlParam(control, param);
      // Mapped to the web mode as for type 8: 0 to 1, 1 to 2, the rest to 3.
      const int setValue = button->GetSetValue();
      AppendControlRecord(FormatText(
          "%s,\"optPermission\":%d,\"selected\":false,\"foreColor\":\"%s\",\"fontName\":\"%s\",\"fontSize\":%s,"
          "\"address\":\"\",\"text\":\"\",\"param\":%s,\"limitedValue\": %g, \"resetValue\": %g, "
          "\"resetOutRange\": %s,\"mode\":%d,\"cmdValue\":%g,\"interfaceId\":1,\"multiple\":false}",
          Head(9, id, c).GetString(), c.GetOpePermissions(), fore.GetString(), font.GetString(), size.GetString(),
          param.GetString(), button->GetLimit(), button->GetResetValue(), Bool(button->IsResetOverLimit() != 0),
          setValue == 0   ? 1
          : setValue == 1 ? 2
                          : 3,
          button->GetOperateValue()));
      return 0;
    }
    case 10: {
      auto* button = dynamic_cast<CControlPButton*>(control);
      // An exported cover takes a page index of its own, so with a cover the jump target moves up
      // by one: page 2 is linked as 3.
      const int page = (button != nullptr ? button->GetJumpPage() : 0) +
                       (m_pProject != nullptr && m_pProject->HasCloudCover() ? 1 : 0);
      AppendControlRecord(
          FormatText("%s,\"optPermission\":%d,\"selected\":false,\"foreColor\":\"%s\",\"fontName\":\"%s\",\"fontSize\":%s,"
                 "\"address\":\"\",\"text\":\"\",\"linkPg\":%d}",
                 Head(10, id, c).GetString(), c.GetOpePermissions(), fore.GetString(), font.GetString(),
                 size.GetString(), page));
      return 0;
    }
    case 12:
    case 17: {
      // Here foundOnly is off, so a missing off or on picture still takes its place in the
      // request.
      const std::vector<CString> pictures = UploadPictures(control, {0, 1}, false);
      BindControlParam(control, param);
      AppendControlRecord(
          FormatText("%s,\"selected\":false,\"off\":\"%s\",\"on\":\"%s\",\"param\":%s,\"viewStatus\":%d,\"interfaceId\":1,"
                 "\"multiple\":false}",
                 Head(6, id, c).GetString(), JsonEscaped(pictures[0]).GetString(), JsonEscaped(pictures[1]).GetString(),
                 param.GetString(), LightDisplayStatus(control)));
      return 0;
    }
    case 13:
    case 14:
    case 34:
      // The three types share one layout and differ only in readonly, which is false for type 14
      // and true for 13 and 34.
      BindControlParam(control, param);
      AppendControlRecord(
          FormatText("%s,\"optPermission\":%d,\"selected\":false,\"foreColor\":\"%s\",\"fontName\":\"%s\",\"fontSize\":%s,"
                 "\"border\":false,\"borderColor\":\"#000000\",\"bgColor\":\"rgba(255, 255, 255, 0)\",\"param\":%s,"
                 "\"readonly\":%s,\"interfaceId\":1,\"multiple\":false}",
                 Head(12, id, c).GetString(), c.GetOpePermissions(), fore.GetString(), font.GetString(),
                 size.GetString(), param.GetString(), Bool(type != 14)));
      return 0;
    case 15:
    case 26:
    case 28:
      return WriteProgressRecord(control, fore, font, size, back, line);
    case 16:
    case 31:
      return WriteListRecord(control, font, size);
    case 18:
    case 25:
    case 29:
      return WritePictureListRecord(control);
    case 19: {
      const int display = NamedInt(c, {kAsciiTimeDisplayType});
      // Only display types 1 to 3 are passed on as timeType; with any other value the control gets
      // no record.
      if (display < 1 || display > 3) return 0;
      AppendControlRecord(
          FormatText("%s,\"selected\":false,\"foreColor\":\"%s\",\"fontName\":\"%s\",\"fontSize\":%s,"
                 "\"timeType\":%d}",
                 Head(7, id, c).GetString(), fore.GetString(), font.GetString(), size.GetString(), display));
      return 0;
    }
    case 20:
    case 23:
    case 33:
      return WriteCurveRecord(control, font, size, back);
    case 24: {
      auto* list = dynamic_cast<CControlHistoryList*>(control);
      const int rowHeight = list != nullptr ? list->GetRowHeight() : 0;
      // After taking off 40, the height is cut down to whole rows. A control 300 high with rows of
      // 25 has 260 left, 10 over, and so goes out as 250. A row height of 0 skips the rounding,
      // which would otherwise divide by zero.
      const int area = c.GetHeight() - 40;
      const int height = rowHeight > 0 ? area - area % rowHeight : area;
      CString table;
      // Adds the bindings for the rows as well, so no BindControlParam call is made for this type.
      BuildHistoryTable(control, table);
      AppendControlRecord(FormatText(
          "%s,\"selected\":false,\"fontName\":\"%s\",\"fontSize\":%s,\"scaleSize\": 20,\"title\":\"HistoryData\","
          "\"colors\":\"%s\",\"transparent\":false,\"bgColor\":\"%s\",\"dataTable\":[%s],\"interfaceId\":1,"
          "\"multiple\":false}",
          Head(20, id, c.GetX(), c.GetY(), c.GetWidth(), height).GetString(), font.GetString(), size.GetString(),
          fore.GetString(), back.GetString(), table.GetString()));
      return 0;
    }
    case 32: {
      auto* panel = dynamic_cast<CControlPanel*>(control);
      BindControlParam(control, param);
      // The scale uses the font size too, and colors takes the line colour here rather than the
      // foreground colour. If the cast fails, the range goes out as 0 to 0.
      AppendControlRecord(
          FormatText("%s,\"selected\":false,\"fontName\":\"%s\",\"fontSize\":%s,\"scaleSize\":%s,\"title\":\"Panel\","
                 "\"min\":%g,\"max\":%g,\"colors\":\"%s\",\"param\":%s,\"transparent\":true,\"bgColor\":\"%s\","
                 "\"interfaceId\":1,\"multiple\":false,\"symbol\":\"\"}",
                 Head(19, id, c).GetString(), font.GetString(), size.GetString(), size.GetString(),
                 panel != nullptr ? panel->GetMin() : 0.0, panel != nullptr ? panel->GetMax() : 0.0, line.GetString(),
                 param.GetString(), back.GetString()));
      return 0;
    }
    case 36: {
      auto* panel = dynamic_cast<CControlPanelPic*>(control);
      if (panel == nullptr) return 0;
      // Key 0 becomes picBG and key 1 picFT; a missing one is not sent and leaves its address
      // empty.
      const std::vector<CString> pictures = UploadPictures(control, {0, 1}, true);
      BindControlParam(control, param);
      AppendControlRecord(FormatText(
          "%s,\"selected\":false,\"picBG\":\"%s\",\"picFT\":\"%s\",\"fontName\":\"%s\",\"fontSize\":%s,"
          "\"foreColor\":\"%s\",\"isFloatData\":%s,\"min\":%g,\"max\":%g,\"startAngle\":%d,\"endAngle\":%d,"
          "\"floatCnt\":%d,\"param\":%s,\"interfaceId\":1,\"multiple\":false}",
          Head(23, id, c).GetString(), JsonEscaped(pictures[0]).GetString(), JsonEscaped(pictures[1]).GetString(),
          font.GetString(), size.GetString(), fore.GetString(), Bool(panel->GetVarType() == 5), panel->GetMin(),
          panel->GetMax(), panel->GetStartAngle(), panel->GetEndAngle(), panel->GetFloatCount(), param.GetString()));
      return 0;
    }
    // The types in the export list all have a case above. One added there without a case here
    // would use an id and a step but write no record.
    default:
      return 0;
  }
}

// Looks only into the image store and uploads nothing, so it tells whether a picture was rendered,
// not whether its upload gave an address.
bool CCloudAccessManage::HasPicture(CControlBase* control, int key) {
  BYTE* data = nullptr;
  UINT length = 0;
  return CCompileExImageMG::GetInstance().FindImage(nullptr, control, key, &data, &length) && data != nullptr;
}

// Writes bars of types 15, 26 and 28 in one layout. The values start from what a plain bar has and
// are then replaced in steps, first for a bar with limits and then for a picture bar, so the later
// step wins.
int CCloudAccessManage::WriteProgressRecord(CControlBase* control, const CString& fore, const CString& font,
                                            const CString& size, const CString& back, const CString& line) {
  auto* bar = dynamic_cast<CControlProgressBarBase*>(control);
  if (bar == nullptr) return 0;
  const int type = control->GetType();
  // A bar without limits of its own uses its full range, so with 0 to 100 the limits are 0 and
  // 100, both in the foreground colour.
  int limitUp = bar->GetMax(), limitDown = bar->GetMin();
  CString lineColor = line, backColor = back, upColor = fore, downColor = fore;
  if (auto* limits = dynamic_cast<CControlProgressBarLimit*>(control)) {
    limitUp = limits->GetUpperLimit();
    limitDown = limits->GetDownLimit();
    upColor = ColorText(limits->GetUpLimitColor());
    downColor = ColorText(limits->GetDnLimitColor());
  }
  // Starts with two empty addresses because the record below indexes both, also for bars that
  // upload no pictures.
  std::vector<CString> pictures(2);
  // A picture bar gets fixed colours in place of its own, limit colours included; foreColor still
  // comes from the control. Its two pictures are the background and the foreground.
  if (type == kPictureProgressType) {
    lineColor = upColor = downColor = "#0072BC";
    backColor = "#FFFFFF";
    pictures = UploadPictures(control, {0, 1}, false);
  }
  CString param;
  BindControlParam(control, param);
  // Any non-zero bar mode is written as 1.
  AppendControlRecord(
      FormatText("%s,\"selected\":false,\"max\":%d,\"min\":%d,\"limitUp\":%d,\"limitDn\":%d,\"lineColor\":\"%s\","
             "\"foreColor\":\"%s\",\"bgColor\":\"%s\",\"limitUpColor\":\"%s\",\"limitDnColor\":\"%s\",\"mode\":%d,"
             "\"bgImage\":\"%s\",\"foreImage\":\"%s\",\"param\":%s,\"prgDspMode\":\"%d\",\"prgDspColor\":\"%s\","
             "\"fontName\":\"%s\",\"fontSize\":%s,\"interfaceId\":1,\"multiple\":false}",
             Head(21, m_nControlId, *control).GetString(), bar->GetMax(), bar->GetMin(), limitUp, limitDown,
             lineColor.GetString(), fore.GetString(), backColor.GetString(), upColor.GetString(), downColor.GetString(),
             bar->GetMode() != 0 ? 1 : 0, JsonEscaped(pictures[0]).GetString(), JsonEscaped(pictures[1]).GetString(),
             param.GetString(), bar->GetProgressDisplay(), ColorText(bar->GetProgressDisplayColor()).GetString(),
             font.GetString(), size.GetString()));
  return 0;
}

// Writes the texts of a list with their colours. The last text is not a numbered value but goes
// out as listOther: of A, B and C, A gets value 0, B gets value 1, and C becomes the other entry.
int CCloudAccessManage::WriteListRecord(CControlBase* control, const CString& font, const CString& size) {
  auto* list = dynamic_cast<CControlTextListBase*>(control);
  if (list == nullptr) return 0;
  CStringArray texts;
  CDWordArray colours;
  list->GetListTexts(texts);
  list->GetListBackColors(colours);
  const int count = static_cast<int>(texts.GetSize());
  CString values;
  // A list without texts still needs a value for its other entry.
  CString other = "{\"text\":\"\",\"color\":\"#000\"}";
  for (int i = 0; i < count; ++i) {
    // There may be fewer colours than texts; the texts beyond them are shown in black.
    const CString colour = i < colours.GetSize() ? ColorText(colours[i]) : CString("#000");
    const CString text = WideJson(control_parts::DecodeStored(texts[i]));
    // With a single text this is true at once, so listValue stays empty and that text is the other
    // entry.
    if (i == count - 1) {
      other = FormatText("{\"text\":\"%s\",\"color\":\"%s\"}", text.GetString(), colour.GetString());
      break;
    }
    if (!values.IsEmpty()) values += ",";
    values += FormatText("{\"selected\":false,\"value\":%d,\"text\":\"%s\",\"color\":\"%s\"}", i, text.GetString(),
                     colour.GetString());
  }
  // Type 31 is sent as editable and starts 6 further right while being 6 narrower, which keeps its
  // right edge in place: x 100 and width 80 become 106 and 74, both ending at 180.
  const bool dropDown = control->GetType() == 31;
  CString param;
  BindControlParam(control, param);
  AppendControlRecord(FormatText(
      "%s,\"selected\":false,\"fontName\":\"%s\",\"fontSize\":%s,\"border\":false,\"borderColor\":\"#000\","
      "\"bgColor\":\"rgba(255, 255, 255, 0)\",\"viewStatus\":0,\"param\":%s,\"listValue\":[%s],\"listOther\":%s,"
      "\"editable\":%s,\"interfaceId\":1,\"multiple\":false}",
      Head(13, m_nControlId, control->GetX() + (dropDown ? 6 : 0), control->GetY(),
           control->GetWidth() - (dropDown ? 6 : 0), control->GetHeight())
          .GetString(),
      font.GetString(), size.GetString(), param.GetString(), values.GetString(), other.GetString(), Bool(dropDown)));
  return 0;
}

// Gathers the picture keys of the list according to its type, uploads them together and writes
// them in key order. For types 25 and 29 the last picture is the one for other values and is kept
// out of listValue; type 18 lists all its pictures and leaves otherImage empty.
int CCloudAccessManage::WritePictureListRecord(CControlBase* control) {
  CControlBase& c = *control;
  const int type = c.GetType();
  std::vector<int> keys;
  int viewStatus = 0, mode = 0;
  bool lastIsOther = true;
  if (type == 18) {
    // Keys run from 0 to one below the item count: three items give 0, 1 and 2.
    for (int key = 0; key < c.GetItemCount(); ++key) keys.push_back(key);
    mode = 1;
    lastIsOther = false;
  } else if (type == 29) {
    // The end is included, so a count of 3 gives keys 0 to 3; the first three are listed and key 3
    // is the other picture.
    for (int key = 0; key <= NamedInt(c, {kCountText}); ++key) keys.push_back(key);
    viewStatus = NamedInt(c, {kDisplayText});
  } else {
    // Keys start at 1 for this type, so a count of 3 gives 1 to 4, with key 4 as the other
    // picture.
    for (int key = 1; key <= NamedInt(c, {kListItemCountText}) + 1; ++key) keys.push_back(key);
    viewStatus = NamedInt(c, {kDisplayStatusTexts[0], kDisplayStatusTexts[1]});
  }
  // Missing pictures keep an empty address, because the place in listValue tells which state a
  // picture belongs to.
  const std::vector<CString> addresses = UploadPictures(control, keys, false);
  // The test for empty keeps the unsigned subtraction from wrapping round to a huge count, and
  // keeps back() below off an empty vector.
  const std::size_t listed = lastIsOther && !addresses.empty() ? addresses.size() - 1 : addresses.size();
  const CString other = lastIsOther && !addresses.empty() ? JsonEscaped(addresses.back()) : CString();
  CString param;
  BindControlParam(control, param);
  AppendControlRecord(FormatText(
      "%s,\"selected\":false,\"viewStatus\":%d,\"mode\":%d,\"listValue\":[%s],\"otherImage\":\"%s\",\"param\":%s,"
      "\"interfaceId\":1,\"multiple\":false}",
      Head(22, m_nControlId, c).GetString(), viewStatus, mode, QuotedList(addresses, listed).GetString(),
      other.GetString(), param.GetString()));
  return 0;
}

// Writes live and history curves in one layout; the type decides where the channels and the
// vertical scale come from. The range 0 to 100 set here stays in force whenever no other scale is
// read.
int CCloudAccessManage::WriteCurveRecord(CControlBase* control, const CString& font, const CString& size,
                                         const CString& back) {
  CControlBase& c = *control;
  double max = 100.0, min = 0.0;
  CString param;
  if (c.GetType() == 20) {
    BindCurveChannels(control, param);
    tagCurveScale scale;
    auto* curve = dynamic_cast<CControlCurve*>(control);
    // A failed cast or missing axis parameters leave the default range in place.
    if (curve != nullptr && curve->GetAxisParams(scale, false)) {
      max = scale.max;
      min = scale.min;
    }
  } else {
    BindHistoryCurveChannels(control, param);
    // A day curve reads its vertical scale as the history curve does.
    if (NamedInt(c, {kDynamicVerticalText}) != 1) {
      max = NamedDouble(c, {kVerticalMaxText});
      min = NamedDouble(c, {kVerticalMinText});
    }
  }
  AppendControlRecord(
      FormatText("%s,\"selected\":false,\"fontName\":\"%s\",\"fontSize\":%s,\"title\":\"Curve\",\"transparent\":false,"
             "\"bgColor\":\"%s\",\"param\":%s,\"interfaceId\":3,\"multiple\":true,\"max\":%.2f,\"min\":%.2f}",
             Head(17, m_nControlId, c).GetString(), font.GetString(), size.GetString(), back.GetString(),
             param.GetString(), max, min));
  return 0;
}
