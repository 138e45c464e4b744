// The project-wide settings the screen page shows, by attribute name: the panel's system
// parameter each one is, and the item the project settings dialog opens at for those the
// grid cannot edit. Names match in either language.
#pragma once

class CAttributeBase;
class CProject;

namespace system_config {

// The system parameter of a setting row; -1 for a name outside the table.
int ParameterOf(CAttributeBase& attribute);
// The project settings dialog's item; 0 (the device) for any name outside the table.
int SettingsCodeOf(CAttributeBase& attribute);
// The application's current project; null when none is open.
CProject* CurrentProject();

}  // namespace system_config
