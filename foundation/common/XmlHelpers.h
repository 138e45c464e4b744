// The two helpers through which the component library and the style library reach their XML:
// making a document and reading an attribute of an element as text.
#pragma once

#include <memory>

#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNode.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

// A new empty document; null when none could be made.
std::unique_ptr<CXmlDocument> CreateXmlDocument();

// Empties `text`, then sets it to the value of the node's attribute `name` (in the ANSI code
// page) when there is one; a missing attribute and an empty one both leave it empty. E_POINTER
// for a null node or name, otherwise S_OK.
HRESULT GetXmlAttribute(const CXmlNode& node, LPCSTR name, CString& text);
