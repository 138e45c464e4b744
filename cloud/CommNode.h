// One PLC address that becomes a cloud parameter, as the upload dialog collects it and the
// upload gives it its parameter id; and the address records of a control that the web export
// matches against the collected nodes.
#pragma once

#include <cstddef>

#include "foundation/common/PList.h"
#include "platform/win/WinTypes.h"

class CControlBase;

struct COMM_NODE {
  static constexpr std::size_t kNameSize = 26;

  BYTE port = 0;
  BYTE station = 0;
  BYTE dataType = 0;  // 0 bit, else the register's data type
  BYTE integerDigits = 0;
  BYTE decimalDigits = 0;  // sent as the parameter's type value
  BYTE addressType = 0;
  WORD address = 0;
  INT paramId = 0;
  INT history = 0;
  char name[kNameSize] = {};
  BYTE reserved[38] = {};
};
static_assert(sizeof(COMM_NODE) == 80);
static_assert(offsetof(COMM_NODE, address) == 6 && offsetof(COMM_NODE, paramId) == 8 &&
              offsetof(COMM_NODE, history) == 12 && offsetof(COMM_NODE, name) == 16 &&
              offsetof(COMM_NODE, reserved) == 42);

using CCommNodeList = CPList<COMM_NODE>;

// The port given to a second record that stays unfilled.
constexpr BYTE kNoCommPort = 255;

// The same address: both bits or both registers, on the same port, station, type and number.
// Digits, history flag and name take no part.
bool IsSameCommAddress(const COMM_NODE& a, const COMM_NODE& b);
// The first node of the list at the record's address; null without a list or a match.
COMM_NODE* FindCommNode(CCommNodeList* list, const COMM_NODE& record);
// The same, with the data types required equal rather than both bit or both register.
COMM_NODE* FindCommNodeExact(CCommNodeList* list, const COMM_NODE& record);

// 1 and the first record when the control has an address the web shows; the second record is
// filled only for a separate write address. Both records are zeroed by the caller.
int GetControlAddressRecords(CControlBase* control, COMM_NODE* first, COMM_NODE* second);

class CProject;

// The node list of an upload, as the upload dialog builds it. A record at an internal address
// of a port with a PLC model is refused; one at a listed address merges into that node (its
// digits when the node has none, its history flag, its name when the node has none).
// 1 when the record was appended (the list owns it), else 0 and the record is freed.
int AddCommNode(CProject* project, CCommNodeList& list, COMM_NODE* record);
// Empties the list and collects the nodes of the cloud-cover page, of every control of every
// screen, of the data saving table and of the alarm table; counts the screens and the web
// controls, whose sum is the number of steps the page export takes.
void CollectCommNodes(CProject* project, CCommNodeList& list, int& screenCount, int& webControlCount);
