// The picture list (type 29): the entry of its set chosen by the value of a register, each
// entry a picture, a text and two colours.
#pragma once

#include <vector>

#include "project/ControlBase.h"

struct tagPictureListEntry;

class CControlImageList : public CControlBase {
 public:
  static constexpr int kType = 29;

  CControlImageList(CScreenBase* owner, int make);
  ~CControlImageList() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int GetItemCount() override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pSet; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  // The set's bytes; left empty when there are none.
  void GetImageSet(std::vector<BYTE>& out);
  // Keeps the bytes when there is at least one.
  void SetImageSet(const std::vector<BYTE>& bytes);
  int GetCount();
  void SetCount(int count);
  int GetVarType();
  // The register's format and word count in the control's address record, by "Var Type".
  void AdjustAddressFormat(WORD& format, int& wordCount);
  int GetDisplayStatus();
  void SetDisplayStatus(int status);
  int GetBackImageData(BYTE* buffer, UINT length);
  void SetBackImage(LPCSTR name);

 private:
  // The entry the editor shows now; false when none is drawn.
  bool ChooseEntry(tagPictureListEntry& entry);

  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pCount = nullptr;
  CAttributeBase* m_pSet = nullptr;
  CAttributeBase* m_pDisplay = nullptr;
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
};

// A new heap copy of the bytes (the caller frees it with delete[]); null for none.
BYTE* CopyByteArrayData(const std::vector<BYTE>* bytes);
