/*
 * Frees a package piece's bytes only when the node owns them.
 */
#include "devices/compiler/CompileExNode.h"

CCompileExNode::~CCompileExNode() {
  if (m_bOwns) delete[] m_pData;
}
