#include "editor/SoftElementTypeTable.h"

namespace {

constexpr UINT kCoilText = 13504;      // "Coil"
constexpr UINT kRegisterText = 13505;  // "Register"

// The ranges are those of the maker's own PLC (protocol 1000): the last element number and,
// as the value, the PLC's device address of element 0. B has no elements there.
constexpr tagSoftElementType kRows[] = {
    {0, "M", kCoilText, 0, {{9007, kCoilText, 10000}}},
    {1, "X", kCoilText, 0, {{511, kCoilText, 0}}},
    {2, "Y", kCoilText, 0, {{511, kCoilText, 2000}}},
    {3, "S", kCoilText, 0, {{2047, kCoilText, 8000}}},
    {4, "B", kCoilText, 0, {}},
    {5, "D", kRegisterText, 0, {{8511, kRegisterText, 2000}}},
    {6, "T", kRegisterText, 0, {{511, kRegisterText, 12000}}},
    {7, "C", kRegisterText, 0, {{511, kRegisterText, 14000}}},
    {8, "F", kRegisterText, 0, {{2999, kRegisterText, 18000}}},
    {9, "V", kRegisterText, 0, {{31, kRegisterText, 17800}}},
    {10, "Z", kRegisterText, 0, {{31, kRegisterText, 17801}}},
};

}  // namespace

int SoftElementTypeTable::GetCount() { return static_cast<int>(sizeof kRows / sizeof kRows[0]); }

const tagSoftElementType* SoftElementTypeTable::GetAt(int position) {
  return position >= 0 && position < GetCount() ? &kRows[position] : nullptr;
}

const tagSoftElementType* SoftElementTypeTable::Find(int code) {
  for (const tagSoftElementType& row : kRows)
    if (static_cast<int>(row.code) == code) return &row;
  return nullptr;
}

int SoftElementTypeTable::GetAddressCount(const tagSoftElementType& row) {
  int count = 0;
  for (const tagSoftElementRange& range : row.ranges) {
    if (range.textId == 0) break;
    if (range.lastAddress + 1 > count) count = range.lastAddress + 1;
  }
  return count;
}
