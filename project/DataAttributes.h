// The Data group: where a control reads and writes the PLC or the panel: port, station, and
// the register and coil it uses.
#pragma once

#include "project/AttrList.h"

class CScreenBase;

class CDataAttributes : public CAttrList {
 public:
  enum Slot : int { kCOMPort, kReservedStation, kPLCStation, kRegister, kRegisterAddr, kCoil, kCoilAddr, kSlotCount };
  static constexpr UINT kCaptionId = 7020;

  CDataAttributes(CControlBase* owner, int make);

  void Bind() override;

 private:
  void FollowOctalCoils();
  void TakeProjectDefaults(CScreenBase* screen);

};
