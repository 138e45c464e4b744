// Compiles a manifest (Manifest.h) into one resource image (platform/win/ResourceImage.h),
// checking everything on the way: a faulty input is a build error that names file and line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/ResourceImage.h"

class CManifest;
struct ManifestResource;

class CResourceCompiler {
 public:
  // Reads and checks everything the manifest lists. False when anything is wrong; the
  // problems are in Errors().
  bool Compile(const std::filesystem::path& manifest);

  // Writes the image (through a temporary file, so a failed build leaves no half image) and,
  // when asked, a make-style depfile listing the manifest and every file it names.
  bool WriteImage(const std::filesystem::path& output);
  bool WriteDepfile(const std::filesystem::path& depfile, const std::filesystem::path& output);

  const std::vector<std::string>& Errors() const { return m_errors; }

 private:
  void AddStringTables(const CManifest& manifest);
  void CheckSameIds(const CManifest& manifest, const std::vector<std::vector<WORD>>& ids);
  void AddResources(const CManifest& manifest);
  void AddDialog(const ManifestResource& resource);
  void AddCursor(const ManifestResource& resource);
  void AddToolbar(const CManifest& manifest, const ManifestResource& resource);
  template <class Script>
  void AddScript(const ManifestResource& resource);
  bool ConvertFileBytes(const platform::CResourceName& type, std::vector<BYTE>& bytes, std::string& problem);
  void AddEntry(const platform::CResourceName& type, const platform::CResourceName& name, LANGID language,
                std::vector<BYTE> bytes);

  std::vector<std::string> m_errors;
  std::vector<std::filesystem::path> m_inputs;
  std::vector<std::vector<BYTE>> m_data;  // owns what the image entries point at
  std::vector<platform::ResourceImageEntry> m_entries;
};
