// The start-up of the editor's services, shared by the editor, the developers' tool and the
// tests so that each measures, names and loads as the editor does: the editor defaults and
// the backup settings from the profile, the UI language, the system's font list, the UI
// metrics, the download channel settings and the two catalogues.
#pragma once

#include <optional>

struct EditorStartOptions {
  // The UI language: unset chooses as the editor does (profile, then the system); 1 Chinese,
  // 0 English.
  std::optional<int> chinese;
  // The display factor of the UI metrics; unset takes the desktop's.
  std::optional<double> displayFactor;
};

void StartEditorServices(const EditorStartOptions& options = {});
