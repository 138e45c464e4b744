// The PLC (or other Modbus slave) on one communication port of a panel: its protocol family,
// the port's serial settings, the station, and the register and coil address spaces that
// controls reference, each divided into named types (D, T, C …). Families derive from it
// and fill the type tables, the valid ranges and the maps to and from device addresses.
//
// A type index equal to a table's count names the panel's own memory instead of the PLC:
// "$W" for registers (0..8191) and "$B" for coils (0..32767).
#pragma once

#include <memory>
#include <string>

#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

// One entry of a type table, stored as is in the project file (32 bytes).
struct tagPLCTypeEntry {
  static constexpr int kNameSize = 20;
  INT code = 0;
  char name[kNameSize] = {};
  INT extraA = 0;
  INT extraB = 0;
};

class CPLCBase : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  static constexpr UINT kTypeEntrySize = 32;
  static constexpr int kPseudoRegisterLimit = 8192;
  static constexpr int kPseudoCoilLimit = 32768;
  static constexpr int kPseudoRegisterCode = 80000;
  static constexpr int kPseudoCoilCode = 90000;
  static constexpr char kPseudoRegisterName[] = "$W";
  static constexpr char kPseudoCoilName[] = "$B";
  // Some files store the Modbus model under this id.
  static constexpr int kLegacyModbusId = 9999;
  static constexpr int kModbusId = 9000;

  CPLCBase();
  ~CPLCBase() override;

  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // Request codes of an access: word read, word write, bit read, bit write.
  virtual int GetFunctionCode(BOOL isWord, BOOL isRead);
  // Turns a coil's device address into the address of the word that holds it.
  virtual BOOL BitToWordAddress(WORD* address);
  // Whether register device addresses count bytes rather than words.
  virtual BOOL IsByteAddressing();
  virtual BOOL IsOctalCoilType(int type);
  virtual int RegisterToDeviceAddress(int type, int index);
  // wordForm 1 gives the address in the form the package compiler writes.
  virtual int CoilToDeviceAddress(int type, int index, BOOL wordForm);
  virtual BOOL DeviceToRegister(int address, int* type, int* index);
  virtual BOOL DeviceToCoil(int address, int* type, int* index);
  virtual BOOL CheckRegisterAddress(int type, int index);
  virtual BOOL CheckCoilAddress(int type, int index);
  // The first address of a type the PLC takes from `from` on; `from` itself when none below
  // 65536 does.
  virtual int FirstRegisterAddress(int type, int from);
  virtual int FirstCoilAddress(int type, int from);
  virtual void OnLoadedFirst() {}
  virtual void OnLoadedSecond() {}
  // Station, station use and both type tables; the catalogue calls it right after making
  // the object.
  virtual void SetDefaultTypes() {}

  int GetProtocolId() const { return m_nProtocolId; }
  void SetProtocolId(int id) { m_nProtocolId = id; }
  int GetPreviousProtocolId() const { return m_nPreviousProtocolId; }
  void SetPreviousProtocolId(int id) { m_nPreviousProtocolId = id; }
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* GetSerialAttri() { return &m_serial; }
  void CopySerialAttri(COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& source) { m_serial.Copy(source); }
  int GetStation() const { return m_nStation; }
  int IsStationUsed() const { return m_nStationUsed; }
  int GetDefaultRegisterType() const { return m_nDefaultRegisterType; }
  int GetDefaultCoilType() const { return m_nDefaultCoilType; }
  int GetRegisterTypeCount() const { return m_nRegisterTypeCount; }
  int GetCoilTypeCount() const { return m_nCoilTypeCount; }
  // Null when the record had no description.
  const std::string* GetDescription() const { return m_pDescription.get(); }
  void SetDescription(const char* text, std::size_t length);

  // The catalogue name of the protocol id; nothing is written when the id is not listed.
  void GetName(LPSTR buffer, int size) const;
  void GetRegisterTypeName(int type, CString& out) const;
  void GetCoilTypeName(int type, CString& out) const;
  BOOL FindRegisterTypeByName(int* type, LPCSTR name) const;
  BOOL FindCoilTypeByName(int* type, LPCSTR name) const;
  BOOL IsPseudoRegisterType(int type) const { return type >= m_nRegisterTypeCount; }
  BOOL IsPseudoCoilType(int type) const { return type >= m_nCoilTypeCount; }
  BOOL CheckPseudoRegister(int type, int index) const;
  BOOL CheckPseudoCoil(int type, int index) const;
  // Picker lists: the table followed by the pseudo type; see the .cpp for the counts.
  int GetRegisterTypes(int* codes, char (*names)[tagPLCTypeEntry::kNameSize], int* extraA, int* extraB, int max) const;
  int GetCoilTypes(int* codes, char (*names)[tagPLCTypeEntry::kNameSize], int* extraA, int* extraB, int max) const;
  // "Coil_Name" and "Coil_Value_Name" of section "Physics_Item_<id>"; null when absent.
  LPCSTR GetProfileCoilName();
  LPCSTR GetProfileCoilValueName();

 protected:
  // Fills a table with one-letter types in code order.
  static void MakeTypeTable(std::unique_ptr<tagPLCTypeEntry[]>& table, int& count, const char* const* letters,
                            int letterCount);
  void SetRegisterTypes(const char* const* letters, int count) {
    MakeTypeTable(m_pRegisterTypes, m_nRegisterTypeCount, letters, count);
  }
  void SetCoilTypes(const char* const* letters, int count) {
    MakeTypeTable(m_pCoilTypes, m_nCoilTypeCount, letters, count);
  }
  void SetStation(int station) { m_nStation = station; }
  void SetStationUsed(int used) { m_nStationUsed = used; }

 private:
  void LoadProfileNames();

  int m_nProtocolId = 0;
  int m_nPreviousProtocolId = 0;
  std::unique_ptr<std::string> m_pDescription;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri m_serial;
  int m_nStation = 0;
  int m_nStationUsed = 1;
  int m_nNamesLoaded = 0;
  std::unique_ptr<std::string> m_pProfileCoilName;
  std::unique_ptr<std::string> m_pProfileCoilValueName;
  std::unique_ptr<tagPLCTypeEntry[]> m_pRegisterTypes;
  int m_nRegisterTypeCount = 0;
  int m_nDefaultRegisterType = 0;
  std::unique_ptr<tagPLCTypeEntry[]> m_pCoilTypes;
  int m_nCoilTypeCount = 0;
  int m_nDefaultCoilType = 0;
};
