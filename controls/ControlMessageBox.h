// The message box (type 38): a modal box with a title, a text, an icon and up to two
// buttons, whose answer the panel writes to a register or a coil. The editor shows its icon
// and, on request, a sample of the box over the screen.
#pragma once

#include "project/ControlBase.h"

class CControlMessageBox : public CControlBase {
 public:
  static constexpr int kType = 38;

  CControlMessageBox(CScreenBase* owner, int make);
  ~CControlMessageBox() override = default;

  int HasOverlay() override;
  // With `force` (the image compile) whether or not the sample is asked for.
  void LayoutOverlay(RECT& out, int force) override;
  void DrawOverlayContent(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int force) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  int GetItemCount() override { return 0; }
  CAttributeBase* GetDataBlockAttribute() override { return m_pShowSample; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  int GetOutputType();
  int GetOutputRegister();
  int GetOutputRegisterAddr();
  int GetOutputCoil();
  int GetOutputCoilAddr();
  int IsShowOK();
  int IsShowCancel();
  void ShowOutputRegister(int shown);
  void ShowOutputRegisterAddr(int shown);
  void ShowOutputCoil(int shown);
  void ShowOutputCoilAddr(int shown);
  // The title bar's height of the last sample layout; 0 before one.
  int GetTitleHeight() const { return m_nTitleHeight; }

 private:
  CAttributeBase* m_pShowSample = nullptr;
  CAttributeBase* m_pOutputType = nullptr;
  CAttributeBase* m_pOutputRegister = nullptr;
  CAttributeBase* m_pOutputRegisterAddr = nullptr;
  CAttributeBase* m_pOutputCoil = nullptr;
  CAttributeBase* m_pOutputCoilAddr = nullptr;
  CAttributeBase* m_pTitle = nullptr;
  CAttributeBase* m_pInformation = nullptr;
  CAttributeBase* m_pIconType = nullptr;
  CAttributeBase* m_pShowOK = nullptr;
  CAttributeBase* m_pOKCaption = nullptr;
  CAttributeBase* m_pShowCancel = nullptr;
  CAttributeBase* m_pCancelCaption = nullptr;
  int m_nTitleHeight = 0;
};
