/*
 * Turns the lines of a menu script into a tree of MenuTemplateItem. Load feeds each line to
 * ParseLine, which adds to whichever level CurrentLevel finds by following m_open; POPUP goes one
 * level down and END comes back up. A bad line is reported and reading goes on, so one run can
 * list several problems. Nothing here clears the tree, so each script needs a fresh object.
 */
#include "tools/rescomp/MenuScript.h"

#include <sstream>

#include "platform/ui/MenuApi.h"
#include "tools/rescomp/ScriptText.h"

using platform::ui::MenuTemplateItem;

namespace {

// "GRAYED CHECKED" → the item's flags.
bool ParseFlags(const std::string& text, WORD& flags, std::string& problem) {
  // Flags are added to those the caller has already set, so a popup keeps MF_POPUP; no words at
  // all is fine.
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (word == "GRAYED") flags |= MF_GRAYED;
    else if (word == "DISABLED") flags |= MF_DISABLED;
    else if (word == "CHECKED") flags |= MF_CHECKED;
    else {
      problem = "unknown flag '" + word + "' (GRAYED, DISABLED or CHECKED)";
      return false;
    }
  }
  return true;
}

}  // namespace

bool CMenuScript::Load(const std::filesystem::path& path, std::vector<std::string>& errors) {
  // Success means no new errors, since the list may already hold those of earlier files.
  const std::size_t before = errors.size();
  const bool read =
      script_text::ForEachLine(path, "menu", errors, [&](const std::string& line, const std::string& where) {
        m_where = where;
        std::string problem;
        if (!ParseLine(line, problem)) errors.push_back(m_where + ": " + problem);
      });
  if (!read) return false;
  for (const std::string& opened : m_openedAt) errors.push_back(opened + ": a POPUP without its END");
  if (m_items.empty()) errors.push_back(path.string() + ": the menu has no items");
  return errors.size() == before;
}

std::vector<MenuTemplateItem>& CMenuScript::CurrentLevel() {
  std::vector<MenuTemplateItem>* level = &m_items;
  // m_open holds indexes, not pointers, because a push_back can move the items of a level. With
  // m_open = {0, 2} this ends at the children of the third item inside the first.
  for (std::size_t index : m_open) level = &(*level)[index].children;
  return *level;
}

bool CMenuScript::ParseLine(const std::string& line, std::string& problem) {
  const std::string trimmed = script_text::Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return true;
  std::istringstream stream(trimmed);
  std::string keyword;
  stream >> keyword;
  std::string rest;
  std::getline(stream, rest);
  MenuTemplateItem item;
  std::string after;
  if (keyword == "END") {
    if (m_open.empty()) {
      problem = "END without a POPUP";
      return false;
    }
    // This looks at the level being closed, so it must come before the pop.
    if (CurrentLevel().empty()) {
      problem = "a POPUP without items (opened at " + m_openedAt.back() + ")";
      return false;
    }
    m_open.pop_back();
    m_openedAt.pop_back();
    return script_text::Trim(rest).empty() || (problem = "unexpected text after END", false);
  }
  if (keyword == "SEPARATOR") {
    item.flags = MF_SEPARATOR;
    CurrentLevel().push_back(item);
    return script_text::Trim(rest).empty() || (problem = "unexpected text after SEPARATOR", false);
  }
  if (keyword == "POPUP") {
    // With two popups open, a third one's items would be on level 4, so it is taken only when
    // kMaxMenuDepth is at least 4.
    if (static_cast<int>(m_open.size()) + 1 >= platform::ui::kMaxMenuDepth) {
      problem = "popups nested too deep";
      return false;
    }
    if (!script_text::ParseQuoted(rest, item.text, after, problem)) return false;
    item.flags = MF_POPUP;
    if (!ParseFlags(after, item.flags, problem)) return false;
    CurrentLevel().push_back(item);
    // The index is taken before m_open grows, while CurrentLevel still means the level that holds
    // the new popup.
    m_open.push_back(CurrentLevel().size() - 1);
    m_openedAt.push_back(m_where);
    return true;
  }
  if (keyword == "ITEM") {
    std::istringstream fields(rest);
    std::string id;
    long value = 0;
    if (!(fields >> id) || !script_text::ParseNumber(id, 1, 65535, value)) {
      problem = "expected ITEM <command 1..65535> \"<text>\" [flags]";
      return false;
    }
    item.id = static_cast<WORD>(value);
    std::string text;
    std::getline(fields, text);
    if (!script_text::ParseQuoted(text, item.text, after, problem) || !ParseFlags(after, item.flags, problem))
      return false;
    CurrentLevel().push_back(item);
    return true;
  }
  problem = "unknown statement '" + keyword + "' (POPUP, ITEM, SEPARATOR or END)";
  return false;
}
