// Every colour and every picture-file attribute of the controls and screens is edited with
// the colour row and the picture-file row. The attributes are known by name (in either
// language), whichever list or control type holds them.
#pragma once

class CAttrList;
class CAttributeBase;

// The colour or picture-file creator for the attribute when its name is one of those; other
// attributes keep theirs.
void BindPictureEditor(CAttributeBase* attribute);
void BindPictureEditors(CAttrList* group);
