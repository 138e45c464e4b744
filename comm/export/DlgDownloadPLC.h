// Downloads a PLC BIN image (a ".bin" file, stored under the same 4-byte XOR as the BIN
// export) to a panel: the file is chosen, loaded and unscrambled here.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgDownloadPLC : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr UINT kOpenButtonId = 4096;
  // The panel counts the image in KiB with 16 bits: a larger file cannot be announced.
  static constexpr unsigned long long kMaxImageSize = 65535ull * 1024;

  explicit CDlgDownloadPLC(CWnd* parent = nullptr);
  ~CDlgDownloadPLC() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Chooses, loads and unscrambles a file. A cancelled or failed choice, a missing file and
  // a file over the size limit keep the image and the label as they were.
  bool OpenBinFile();
  static void UnscrambleBin(BYTE* bytes, std::size_t count);
  void UpdateFileLabel();

  const std::vector<BYTE>& GetImage() const { return m_image; }
  const CString& GetFilePath() const { return m_filePath; }

 protected:
  void OnOpenBinFile() { OpenBinFile(); }
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnDeviceMismatch(WPARAM wParam, LPARAM lParam);
  LRESULT OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pFileLabel;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOpen;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pDownload;
  CString m_filePath;
  std::vector<BYTE> m_image;
};
