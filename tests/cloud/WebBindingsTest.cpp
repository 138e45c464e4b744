// Which cloud parameter a control's PLC address becomes: the address records by control
// type, node matching, the "param" texts and the binding records of the comm document.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudAccessManage.h"
#include "cloud/CommNode.h"
#include "cloud/CurveChannelCount.h"
#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexApp.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DataAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "support/WebProject.h"

namespace {

// Checks the way from a control's address to the cloud parameter a web page reads. An address
// first becomes a COMM_NODE record; records at one address are merged into a node list; a control
// is then looked up in that list, which yields the "param" text for its page and a binding record
// for the comm document. The tests take these stages one by one and share the fixture's project,
// client and node list. The ids 12 and 34 and the parameter ids are sample values that can be
// followed through the expected texts.
constexpr int kD = CPLCMitsubishiBase::kRegisterD;
constexpr int kM = CPLCMitsubishiBase::kCoilM;

// Returns void because ASSERT_NE needs that. A missing attribute ends this helper but not the test
// that called it, which goes on with the value unset.
void SetData(CControlBase& control, LPCSTR name, int value) {
  CAttributeBase* attribute = control.GetDataAttributes()->FindAttribute(name);
  ASSERT_NE(attribute, nullptr) << name << " of type " << control.GetType();
  attribute->SetInt(value);
}

// Fields without a parameter, such as the digits, the history flag and the name, start as zero.
// The casts cut values to the width of the record's fields.
COMM_NODE Node(int port, int station, int dataType, int type, int address, int paramId) {
  COMM_NODE node{};
  node.port = static_cast<BYTE>(port);
  node.station = static_cast<BYTE>(station);
  node.dataType = static_cast<BYTE>(dataType);
  node.addressType = static_cast<BYTE>(type);
  node.address = static_cast<WORD>(address);
  node.paramId = paramId;
  return node;
}

class WebBindings : public cloud_test::CWebProjectTest<> {
 protected:
  // The count of the PLC's own register types doubles as the type number of the panel's internal
  // registers, so it is asked of the PLC on port 0 and not written as a constant.
  int InternalRegisterType() const { return m_project.GetPortPLC(0)->GetRegisterTypeCount(); }
};

TEST(CommNode, LayoutAndMatching) {
  COMM_NODE node{};
  const auto* bytes = reinterpret_cast<const BYTE*>(&node);
  // Looks at the raw bytes and not at named fields, so a member that gains a nonzero default shows
  // up here.
  for (std::size_t i = 0; i < sizeof node; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // Two registers of different data types are the same address; a bit is not.
  COMM_NODE a = Node(1, 2, 2, 0, 100, 7);
  // b differs from a in data type, digits, history flag and parameter id, none of which belongs to
  // the address.
  COMM_NODE b = Node(1, 2, 5, 0, 100, 9);
  b.integerDigits = 4;
  b.history = 1;
  EXPECT_TRUE(IsSameCommAddress(a, b));
  // From here each comparison changes one part of a: a bit for the register, then station 3, port
  // 0, address type 1 and address 101. One difference is enough to make another address.
  EXPECT_FALSE(IsSameCommAddress(a, Node(1, 2, 0, 0, 100, 0)));
  EXPECT_FALSE(IsSameCommAddress(a, Node(1, 3, 2, 0, 100, 0)));
  EXPECT_FALSE(IsSameCommAddress(a, Node(0, 2, 2, 0, 100, 0)));
  EXPECT_FALSE(IsSameCommAddress(a, Node(1, 2, 2, 1, 100, 0)));
  EXPECT_FALSE(IsSameCommAddress(a, Node(1, 2, 2, 0, 101, 0)));

  CCommNodeList list;
  ASSERT_NE(list.AddTail(new COMM_NODE(a)), nullptr);
  ASSERT_NE(list.AddTail(new COMM_NODE(b)), nullptr);
  // Both nodes match b by address, so the plain search stops at a, which was added first and
  // carries 7. The exact search also tells the data types apart and reaches b with its 9.
  EXPECT_EQ(FindCommNode(&list, b)->paramId, 7) << "the first node at the address";
  EXPECT_EQ(FindCommNodeExact(&list, b)->paramId, 9);
  EXPECT_EQ(FindCommNode(nullptr, a), nullptr);
  list.DeleteAll();
}

TEST_F(WebBindings, AddressRecordsByControlType) {
  // One control and the first record expected from it. With result 0 the remaining columns are not
  // checked; "second" says whether a separate write address must fill the second record.
  struct Case {
    int type;
    int concurrency;  // page button only
    int result;
    int dataType, integerDigits, decimalDigits, addressType, address;
    bool second;
  } cases[] = {
      {8, 0, 1, 0, 0, 0, kM, 5, true},      // bit button with "RW Address Diff"
      {12, 0, 1, 0, 0, 0, kM, 5, false},    // light
      {18, 0, 1, 0, 0, 0, kM, 5, false},    // animation
      {10, 0, 0, 0, 0, 0, 0, 0, false},     // page button that only jumps
      {10, 1, 1, 3, 0, 0, kD, 100, false},  // page button writing a register
      {10, 2, 1, 0, 0, 0, kM, 5, false},    // page button writing a coil
      {14, 0, 1, 3, 4, 2, kD, 100, true},   // number input with a write register
      {13, 0, 1, 3, 4, 2, kD, 100, true},   // number display with a write register
      {9, 0, 1, 3, 0, 0, kD, 100, false},   // word button
      {15, 0, 1, 1, 0, 0, kD, 100, false},  // progress bar: always one word
      {16, 0, 1, 3, 0, 0, kD, 100, false},  // text list
      {11, 0, 0, 0, 0, 0, 0, 0, false},    {20, 0, 0, 0, 0, 0, 0, 0, false}, {7, 0, 0, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " concurrency " << c.concurrency);
    CControlBase* control = Add(c.type);
    ASSERT_NE(control, nullptr);
    // The two inner conditions overlap for type 10 alone: a page button gets both coil M5 and
    // register D100, and its "Concurrency" decides which is reported. 0 gives no record, 1 gives
    // D100 and 2 gives M5.
    if (c.type >= 8 && c.type != 11 && c.type != 20) {
      if (c.type == 8 || c.type == 10 || c.type == 12 || c.type == 18) {
        control->SetCoilType(kM);
        control->SetCoilAddr(5);
      }
      if (c.type != 8 && c.type != 12 && c.type != 18) {
        control->SetRegisterType(kD);
        control->SetRegisterAddr(100);
      }
    }
    if (c.type == 10) SetData(*control, "Concurrency", c.concurrency);
    // The 3 must come back as the record's data type. The progress bar is left out here and is
    // expected to report 1.
    if (c.type == 10 || c.type == 13 || c.type == 14 || c.type == 9 || c.type == 16) SetData(*control, "Var Type", 3);
    if (c.type == 13 || c.type == 14) {
      SetData(*control, "Integer Count", 4);
      SetData(*control, "Float Count", 2);
    }
    // The write addresses differ from the read ones, 9 against 5 here and 200 against 100 below,
    // so a mix-up of the two records would be seen.
    if (c.type == 8) {
      SetData(*control, "RW Address Diff", 1);
      SetData(*control, "Write Coil", kM);
      SetData(*control, "Write Coil Address", 9);
    }
    if (c.type == 13 || c.type == 14) {
      SetData(*control, "RW Address Diff", 1);
      SetData(*control, "Write Register", kD);
      SetData(*control, "Write Register Address", 200);
    }

    COMM_NODE first{}, second{};
    // Marks the second record as untouched. Zero would not do, because 0 is a real port and is the
    // one expected from these controls.
    second.port = kNoCommPort;
    ASSERT_EQ(GetControlAddressRecords(control, &first, &second), c.result);
    if (c.result == 0) continue;
    EXPECT_EQ(first.port, 0);
    EXPECT_EQ(first.station, 1);
    EXPECT_EQ(first.dataType, c.dataType);
    EXPECT_EQ(first.integerDigits, c.integerDigits);
    EXPECT_EQ(first.decimalDigits, c.decimalDigits);
    EXPECT_EQ(first.addressType, c.addressType);
    EXPECT_EQ(first.address, c.address);
    EXPECT_EQ(first.paramId, 0);
    if (!c.second) {
      EXPECT_EQ(second.port, kNoCommPort);
      continue;
    }
    EXPECT_EQ(second.port, 0);
    EXPECT_EQ(second.station, 1);
    EXPECT_EQ(second.dataType, first.dataType);
    EXPECT_EQ(second.decimalDigits, first.decimalDigits);
    // The second record carries the write address with the data type and digits of the first.
    EXPECT_EQ(second.address, c.type == 8 ? 9 : 200);
    EXPECT_EQ(second.integerDigits, first.integerDigits);
  }
}

TEST_F(WebBindings, ParamTextAndBindingRecord) {
  m_client.SetCloudIds(12, 34);
  m_client.SetPageIndex(2);
  // The node for D101 stands first, so a search that took the head of the list without comparing
  // addresses would give 55 and not 56.
  AddNode(Node(0, 1, 5, kD, 101, 55));
  AddNode(Node(0, 1, 2, kD, 100, 56));  // data types 2 and 5 are both registers
  CControlBase* number = Add(14);
  number->SetRegisterType(kD);
  number->SetRegisterAddr(100);
  SetData(*number, "Var Type", 5);
  CControlBase* bit = Add(8);
  bit->SetCoilType(kM);
  bit->SetCoilAddr(100);         // a bit at a register's number is not that register
  CControlBase* page = Add(10);  // no address at all

  CString text;
  // The counter's value becomes the "ctrlId" of the next binding record, which is why it is set
  // before each call: 3, 4 and 5 reappear below.
  m_client.SetControlIdCounter(3);
  // One call does two things: it writes the text for the page and appends a binding record to the
  // client's list. The third number is the id of the node found, or 0 when the list has none at
  // that address.
  m_client.BindControlParam(number, text);
  EXPECT_STREQ(text.GetString(), "[12,34,56]");
  m_client.SetControlIdCounter(4);
  m_client.BindControlParam(bit, text);
  EXPECT_STREQ(text.GetString(), "[12,34,0]");
  m_client.SetControlIdCounter(5);
  m_client.BindControlParam(page, text);
  EXPECT_STREQ(text.GetString(), "[12,34,0]");
  m_client.AddMultiBinding(page, "");  // an empty channel list binds nothing
  m_client.AddMultiBinding(page, "[12,34,55],[12,34,56]");
  // Five binding calls leave four records, since the empty channel list adds nothing. A single
  // parameter is written with "url" 1 and its ids in place; several go with "url" 3, where the
  // gateway ids are null because every triple in "paramId" brings its own.
  EXPECT_STREQ(m_client.GetCommsList().GetString(),
               "{\"pageId\":2,\"ctrlId\":3,\"gatewayId\":12,\"subOriginalId\":34,\"paramId\":56,\"url\":1},"
               "{\"pageId\":2,\"ctrlId\":4,\"gatewayId\":12,\"subOriginalId\":34,\"paramId\":0,\"url\":1},"
               "{\"pageId\":2,\"ctrlId\":5,\"gatewayId\":12,\"subOriginalId\":34,\"paramId\":0,\"url\":1},"
               "{\"pageId\":2,\"ctrlId\":5,\"gatewayId\":null,\"subOriginalId\":null,"
               "\"paramId\":[[12,34,55],[12,34,56]],\"url\":3}");
}

TEST_F(WebBindings, InternalRegister807ReadsThePanelsOwnValue) {
  m_client.SetCloudIds(12, 34);
  // The three controls separate the two conditions: internal at 807, internal at 808, and a PLC
  // register that is also numbered 807. The special text needs both the internal type and the
  // number.
  CControlBase* at807 = Add(14);
  at807->SetRegisterType(InternalRegisterType());
  at807->SetRegisterAddr(807);
  CControlBase* at808 = Add(14);
  at808->SetRegisterType(InternalRegisterType());
  at808->SetRegisterAddr(808);
  CControlBase* plcAt807 = Add(14);
  plcAt807->SetRegisterType(kD);
  plcAt807->SetRegisterAddr(807);
  EXPECT_EQ(m_client.IsInternalRegisterControl(at807), 1);
  EXPECT_EQ(m_client.IsInternalRegisterControl(plcAt807), 0);

  CString text;
  m_client.BindControlParam(at807, text);
  EXPECT_STREQ(text.GetString(), R"(["__Inside_Param_Value__","__Inside_Register_Value__","W807"])");
  // The special text does not replace the binding: a record is still appended, with parameter 0
  // because the node list is empty.
  EXPECT_NE(std::string(m_client.GetCommsList().GetString()).find("\"paramId\":0,\"url\":1}"), std::string::npos);
  m_client.BindControlParam(at808, text);
  EXPECT_STREQ(text.GetString(), "[12,34,0]");
  m_client.BindControlParam(plcAt807, text);
  EXPECT_STREQ(text.GetString(), "[12,34,0]");

  // Without a PLC on the port nothing is internal.
  at807->SetCOMPort(3);
  EXPECT_EQ(m_client.IsInternalRegisterControl(at807), 0);
}

TEST_F(WebBindings, CurveChannelAddresses) {
  auto* curve = dynamic_cast<CControlCurve*>(Add(20));
  ASSERT_NE(curve, nullptr);
  tagCurveData data;
  data.channels.resize(2);
  // Channel 0 is a bit on a port and station of its own, which must reach the record unchanged.
  // Channel 1 sets neither.
  data.channels[0].port = 1;
  data.channels[0].station = 3;
  data.channels[0].varType = 0;
  data.channels[0].dataType = kM;
  data.channels[0].address = 7;
  data.channels[1].varType = 5;
  data.channels[1].dataType = kD;
  data.channels[1].address = 300;
  curve->SetCurveData(data);
  ASSERT_EQ(GetCurveChannelCount(curve), 2);
  COMM_NODE record{};
  ASSERT_EQ(GetCurveChannelAddress(curve, 0, &record), 1);
  EXPECT_EQ(record.port, 1);
  EXPECT_EQ(record.station, 3);
  EXPECT_EQ(record.dataType, 0);
  EXPECT_EQ(record.addressType, kM);
  EXPECT_EQ(record.address, 7);
  ASSERT_EQ(GetCurveChannelAddress(curve, 1, &record), 1);
  // A register channel must merely not look like a bit, so the exact data type is left open.
  EXPECT_NE(record.dataType, 0);
  EXPECT_EQ(record.address, 300);
  // With two channels the valid indexes are 0 and 1. An index outside them, or a control that is
  // no curve, gives 0.
  EXPECT_EQ(GetCurveChannelAddress(curve, 2, &record), 0);
  EXPECT_EQ(GetCurveChannelAddress(curve, -1, &record), 0);
  EXPECT_EQ(GetCurveChannelAddress(Add(14), 0, &record), 0);
}

}  // namespace

namespace {

// The node list an upload publishes: what a project's controls, saved items and alarms offer,
// merged by address, without the panel's internal addresses.
TEST_F(WebBindings, CollectedNodesMergeByAddressAndLeaveInternalOnesOut) {
  CControlBase* number = Add(14);
  number->SetRegisterType(kD);
  number->SetRegisterAddr(100);
  SetData(*number, "Var Type", 2);
  SetData(*number, "Integer Count", 4);
  SetData(*number, "Float Count", 1);
  CControlBase* display = Add(13);  // the same register again
  display->SetRegisterType(kD);
  display->SetRegisterAddr(100);
  CControlBase* light = Add(12);
  light->SetCoilType(kM);
  light->SetCoilAddr(3);
  // Counts as a web control but must not yield a node.
  CControlBase* internal = Add(9);
  internal->SetRegisterType(InternalRegisterType());
  internal->SetRegisterAddr(20);
  Add(1);  // a line offers nothing and is no web control
  CScreenBase* second = m_project.AddScreen();
  ASSERT_NE(second, nullptr);

  // A third record for D100, after the two controls. Its data type 1 differs from their 2, yet it
  // still joins their node, which keeps the 2.
  auto item = std::make_unique<CHistoryDataNode>();
  item->Info().station = 1;
  item->Info().dataType = 1;
  item->Info().addressType = kD;
  item->Info().address = 100;
  item->SetName("Temperature of the oven");
  ASSERT_TRUE(m_project.GetHistoryDataMG()->AppendNode(std::move(item)));

  int screens = 0, webControls = 0;
  CollectCommNodes(&m_project, m_nodes, screens, webControls);
  EXPECT_EQ(screens, m_project.GetScreenCount());
  // Types 14, 13, 12 and 9 are counted. Their addresses leave two nodes: D100, shared by the first
  // two, and M3.
  EXPECT_EQ(webControls, 4);
  ASSERT_EQ(m_nodes.GetCount(), 2);
  const COMM_NODE* reg = m_nodes.GetHead()->pItem;
  EXPECT_EQ(reg->address, 100);
  EXPECT_EQ(reg->dataType, 2);
  EXPECT_EQ(reg->integerDigits, 4);
  EXPECT_EQ(reg->decimalDigits, 1);
  EXPECT_EQ(reg->history, 1) << "the saved item's flag joins the control's node";
  // The name is a fixed array, so strnlen keeps the read inside it even if no zero byte ends the
  // text.
  EXPECT_EQ(std::string(reg->name, strnlen(reg->name, sizeof reg->name)), "Temperature of the oven");
  const COMM_NODE* bit = m_nodes.GetTail()->pItem;
  EXPECT_EQ(bit->dataType, 0);
  EXPECT_EQ(bit->address, 3);

  // A node without digits takes those of the first record that has them.
  COMM_NODE* bare = new COMM_NODE{};
  bare->station = 1;
  bare->dataType = 1;
  bare->addressType = kD;
  bare->address = 500;
  // The result is 1 when the list takes the node in and 0 when it is merged or dropped. The list
  // keeps this very object, which is why bare can be read again below.
  EXPECT_EQ(AddCommNode(&m_project, m_nodes, bare), 1);
  COMM_NODE* digits = new COMM_NODE(*bare);
  digits->integerDigits = 5;
  digits->decimalDigits = 2;
  // The digits 5 and 2 move into bare, which had zeros. After a result of 0 the passed pointer is
  // not used again here.
  EXPECT_EQ(AddCommNode(&m_project, m_nodes, digits), 0);
  EXPECT_EQ(bare->integerDigits, 5);
  EXPECT_EQ(bare->decimalDigits, 2);
  COMM_NODE* inside = new COMM_NODE(*bare);
  inside->addressType = static_cast<BYTE>(InternalRegisterType());
  EXPECT_EQ(AddCommNode(&m_project, m_nodes, inside), 0);
  // The two collected nodes and bare; the merged and the internal one added nothing.
  EXPECT_EQ(m_nodes.GetCount(), 3);
}

}  // namespace
