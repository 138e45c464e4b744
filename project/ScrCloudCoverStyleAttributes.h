// The cloud-cover page's own list: the register or coil whose value picks which of six
// status pictures the page shows, the six pictures (file names and bytes) and the status the
// editor shows. Bound by position (the address part) and by name (the pictures, in either
// language). On panels that fix the PLC station, "PLC Station" is locked to that station.
#pragma once

#include "project/ScrAttrList.h"

class CScrCloudCoverStyleAttributes : public CScrAttrList {
 public:
  static constexpr int kStatusCount = 6;
  enum Slot : int {
    kDataType, kPLCStation, kRegister, kRegisterAddr, kCoil, kCoilAddr, kFirstStatusImage,
    kFirstStatusImageData = kFirstStatusImage + kStatusCount, kDisplayStatus = kFirstStatusImageData + kStatusCount,
    kSlotCount
  };
  enum DataType : int { kDataRegister = 0, kDataCoil = 1 };
  static constexpr UINT kCaptionId = 7210;

  CScrCloudCoverStyleAttributes(CScreenBase* owner, int create);

  void Bind() override;

  int GetDataType() const;
  int GetPLCStation() const;
  int GetRegister() const;
  int GetRegisterAddr() const;
  int GetCoil() const;
  int GetCoilAddr() const;
  int GetDisplayStatus() const;
  void SetDisplayStatus(int status);
  void ShowRegister(int flag);
  void ShowRegisterAddr(int flag);
  // Status i = 0 to 5. The getter returns the picture's size (a buffer, of `size` bytes,
  // smaller than the picture gets nothing), or the index itself for an index above 5.
  int GetStatusImageData(int i, BYTE* buffer, UINT size) const;
  void SetStatusImageData(int i, const BYTE* data, UINT size);
  void ShowStatusImage(int i, int flag);

 private:
  void BindStatusPictures();
  void FollowDataType();
  void LockStation();

};
