// A screen's Hide list: what the editor keeps about the page and never shows: the next
// control ID, the zoom rate and view origin, whether the page is active, and the background
// picture's bytes. Bound by position; the stored names are kept as they are.
#pragma once

#include "project/ScrAttrList.h"

class CScrHideAttributes : public CScrAttrList {
 public:
  enum Slot : int { kMaxCtlID, kZoomRate, kScreenX, kScreenY, kActivated, kPictureData, kSlotCount };

  CScrHideAttributes(CScreenBase* owner, int create);

  void Bind() override;

  int GetMaxCtlID() const;
  void SetMaxCtlID(int id);
  double GetZoomRate() const;
  void SetZoomRate(double rate);
  int GetScreenX() const;
  void SetScreenX(int x);
  int GetScreenY() const;
  void SetScreenY(int y);
  // The stored attribute's own type decides: only types 1 to 6 take the flag.
  int IsActivated() const;
  void SetActivated(int flag);
  // A null buffer asks for the size; a buffer (of `size` bytes) smaller than the picture gets
  // nothing. `size` becomes the picture's size.
  void GetPictureData(BYTE* buffer, UINT& size) const;
  void SetPictureData(const BYTE* data, UINT size);

 private:
};
