// The light (type 12): shows the state of a coil with a picture and a text per state, each
// state optionally transparent.
#pragma once

#include "project/ControlBase.h"

// Holds a picture, a text, a text colour and a transparency flag for both the Off and the On
// state, all stored as attributes and reached through the pointers below. BindAttributes sets
// those pointers, and the display status decides which state the inherited text methods and the
// drawing use.
class CControlLight : public CControlBase {
 public:
  static constexpr int kType = 12;
  // The size Compile hands on for the light's record.
  static constexpr UINT kRecordSize = 36;

  CControlLight(CScreenBase* owner, int make);
  ~CControlLight() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int IsAppearanceExempt(CAttributeBase* attribute) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  void SetTextW(LPCWSTR text) override;
  LPCWSTR GetTextW() override;
  int PrepareSave() override;
  // One item for each state, Off and On.
  int GetItemCount() override { return 2; }
  void FitToPicture() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void FixAfterLoad() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  int GetDisplayStatus();
  int GetOffPictureData(BYTE* buffer, UINT length);
  int GetOnPictureData(BYTE* buffer, UINT length);
  void SetOffPictureData(const BYTE* bytes, UINT length);
  void SetOnPictureData(const BYTE* bytes, UINT length);
  void SetOnPicture(LPCSTR name);
  void SetOnTextW(LPCWSTR text);
  void SetOffTextW(LPCWSTR text);

 private:
  // These pointers refer to attributes in the control's groups; the defaulted destructor frees
  // none of them. They must be bound again whenever an attribute is replaced.
  CAttributeBase* m_pOnPictureData = nullptr;
  CAttributeBase* m_pOffPictureData = nullptr;
  CAttributeBase* m_pDisplayStatus = nullptr;
  CAttributeBase* m_pOffTextColor = nullptr;
  CAttributeBase* m_pOnTextColor = nullptr;
  CAttributeBase* m_pOffPicture = nullptr;
  CAttributeBase* m_pOnPicture = nullptr;
  CAttributeBase* m_pOffText = nullptr;
  CAttributeBase* m_pOnText = nullptr;
  CAttributeBase* m_pOffTransparent = nullptr;
  CAttributeBase* m_pOnTransparent = nullptr;
};
