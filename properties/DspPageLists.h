// The lists of a control page, shared by the single and the multiple selection: their order,
// child ids and default collapsed flags.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/win/Geometry.h"

class CAttrList;
class CDspAttrList;
class CWnd;

namespace dsp_page {

// Custom, Data, Appearance, Layout, Other, from the top.
using ControlGroups = std::array<CAttrList*, 5>;
constexpr std::size_t kAppearance = 2;

// Binds or makes the five lists from the top of `rect`; the Appearance list in multiple mode
// when `multiMode`, with `sameType`.
void LayOutControlLists(std::vector<std::unique_ptr<CDspAttrList>>& lists, const ControlGroups& groups, CRect& rect,
                        CWnd* page, int multiMode, int sameType);

}  // namespace dsp_page
