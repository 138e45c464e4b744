// The editor's status bar along the bottom of the main frame: the download channel (with a
// blinking picture while a panel is attached by USB), the current screen's device type, the
// control counts, the last compile and the project's save capacity. A click on the channel
// opens the download settings. Every text shows whole at any width of the frame: where the
// fixed arrangement does not hold the texts, each section takes the room its caption and value
// need, and the sections that do not fit beside the others go to another line of the bar.
#pragma once

#include "foundation/gui/GUIEXImageLbl.h"
#include "platform/framework/DialogBar.h"
#include "platform/win/String.h"

class CSystemCommDevMG;

class CDlgCustomStatus : public CDialogBar {
 public:
  static constexpr UINT kTemplateId = 169;
  static constexpr UINT kBarId = 207;
  static constexpr UINT kBlinkTimer = 1;
  static constexpr UINT kBlinkPeriod = 500;
  static constexpr UINT kDownloadSettingsCommand = 1266;
  static constexpr UINT kUsbLitPicture = 166;
  static constexpr UINT kUsbOffPicture = 167;
  static constexpr UINT kUsbPicture = 168;
  static constexpr UINT kSerialPicture = 165;
  static constexpr UINT kRemotePicture = 306;
  static constexpr int kUnknownPresence = 0xFFFF;

  CDlgCustomStatus();

  // The bar with its labels in place and its blink clock running.
  BOOL Create(CWnd* parent);
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;

  // The channel section again from the download settings.
  void RefreshChannel();
  // Device type, control counts, compilation info and save capacity, in this order.
  void RefreshValues();
  // Shows these four values, in that order, and arranges the bar for them.
  void ShowValues(const CString (&values)[4]);
  // One tick of the blink clock.
  void OnBlinkTick();

  UINT GetChannelPicture() const { return m_channelPicture; }
  // The channel text shown now ("" when none is).
  CString GetChannelText() const;
  CString GetDeviceTypeValue() const { return LabelText(m_values[kDeviceSection]); }
  CString GetControlsValue() const { return LabelText(m_values[kControlsSection]); }
  CString GetCompilationValue() const { return LabelText(m_values[kCompilationSection]); }
  CString GetCapacityValue() const { return LabelText(m_values[kCapacitySection]); }

 protected:
  LRESULT OnRefreshPanes(WPARAM, LPARAM);
  LRESULT OnDevicePresence(WPARAM present, LPARAM);
  LRESULT OnCommSettingsChanged(WPARAM, LPARAM);
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  enum Section { kDeviceSection, kControlsSection, kCompilationSection, kCapacitySection, kSections };
  struct tagSectionPlace {
    int left = 0, top = 0, captionWidth = 0, valueWidth = 0;
  };

  static CString LabelText(const COM_GUI_EX::CGUIEXImageLbl& label);
  void BuildLabels();
  int SectionLeft(int section) const;
  int LineHeight() const;
  // Pixels a label's text needs across, in the label's own face.
  static int TextWidth(const COM_GUI_EX::CGUIEXImageLbl& label, const CString& text);
  int CaptionExtent(int section) const;
  int ValueExtent(int section) const;
  // The fixed arrangement, when every text fits in it at this width.
  bool PlaceFixed(int width, tagSectionPlace (&places)[kSections]) const;
  // Sections side by side as their texts need, in as many lines as the width asks; returns them.
  int PlacePacked(int width, tagSectionPlace (&places)[kSections]) const;
  // Moves the labels for a bar `width` pixels wide; true when the bar's lines changed.
  bool Arrange(int width);
  void ShowUsbPresence();
  void ShowModbusTcpAddress(CSystemCommDevMG& channels);
  void SetChannelPicture(UINT picture);
  // Rewrites the label only when its text changed, so an unchanged value never flickers.
  void SetValue(Section section, const CString& text);
  void ShowChannelText(COM_GUI_EX::CGUIEXImageLbl* shown);

  COM_GUI_EX::CGUIEXImageLbl m_channelIcon;
  COM_GUI_EX::CGUIEXImageLbl m_usbConnected;
  COM_GUI_EX::CGUIEXImageLbl m_usbDisconnected;
  COM_GUI_EX::CGUIEXImageLbl m_channelText;
  COM_GUI_EX::CGUIEXImageLbl m_captions[kSections];
  COM_GUI_EX::CGUIEXImageLbl m_icons[kSections];
  COM_GUI_EX::CGUIEXImageLbl m_values[kSections];
  bool m_labelsBuilt = false;
  int m_offeredWidth = 0;
  int m_lines = 1;
  int m_usbPresent = 0;
  int m_lastPresence = kUnknownPresence;
  UINT m_channelPicture = kUsbPicture;
  int m_channelType = 0;
  BYTE m_serial[20] = {};
  CString m_lastDeviceType;
};
