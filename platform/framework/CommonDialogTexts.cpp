/*
 * Looks up dialog texts in a constant table of English and Chinese pairs, choosing by the thread's
 * UI language at each call. Chinese is converted from UTF-8 to the ANSI code page on the way out.
 */
#include "platform/framework/CommonDialogTexts.h"

#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"

namespace platform::framework {

namespace {

struct TextPair {
  CommonDialogText id;
  const char* english;
  const char* chinese;  // UTF-8
};

// '&' marks the access key and "%1" the place of the argument. Both languages use the same letter,
// and blue takes U because B belongs to the basic colours.
constexpr TextPair kTexts[] = {
    {CommonDialogText::kOpenTitle, "Open", "打开"},
    {CommonDialogText::kSaveAsTitle, "Save As", "另存为"},
    {CommonDialogText::kOpenButton, "&Open", "打开(&O)"},
    {CommonDialogText::kSaveButton, "&Save", "保存(&S)"},
    {CommonDialogText::kCancelButton, "Cancel", "取消"},
    {CommonDialogText::kOkButton, "OK", "确定"},
    {CommonDialogText::kFileNameLabel, "File &name:", "文件名(&N):"},
    {CommonDialogText::kFileTypeLabel, "Files of &type:", "文件类型(&T):"},
    {CommonDialogText::kFileNotFound, "%1\nFile not found.\nCheck the file name and try again.",
     "%1\n找不到文件。\n请检查文件名是否正确，然后重试。"},
    {CommonDialogText::kPathNotFound, "%1\nPath does not exist.\nCheck the path and try again.",
     "%1\n路径不存在。\n请检查路径是否正确，然后重试。"},
    {CommonDialogText::kReplaceFile, "%1 already exists.\nDo you want to replace it?", "%1 已存在。\n要替换它吗?"},
    {CommonDialogText::kColorTitle, "Color", "颜色"},
    {CommonDialogText::kBasicColorsLabel, "&Basic colors:", "基本颜色(&B):"},
    {CommonDialogText::kCustomColorsLabel, "&Custom colors:", "自定义颜色(&C):"},
    {CommonDialogText::kDefineCustomColors, "&Define Custom Colors >>", "规定自定义颜色(&D) >>"},
    {CommonDialogText::kAddToCustomColors, "&Add to Custom Colors", "添加到自定义颜色(&A)"},
    {CommonDialogText::kRedLabel, "&Red:", "红(&R):"},
    {CommonDialogText::kGreenLabel, "&Green:", "绿(&G):"},
    {CommonDialogText::kBlueLabel, "Bl&ue:", "蓝(&U):"},
};

}  // namespace

std::string CommonDialogTextOf(CommonDialogText text) {
  // Every language other than simplified Chinese gets English.
  const bool chinese = GetThreadUILanguage() == LANG_CHINESE_SIMPLIFIED;
  for (const TextPair& pair : kTexts)
    if (pair.id == text) return chinese ? platform::Utf8ToAnsi(pair.chinese) : std::string(pair.english);
  // An id without an entry in the table gives an empty text.
  return {};
}

std::string FormatCommonDialogText(CommonDialogText text, const std::string& argument) {
  std::string result = CommonDialogTextOf(text);
  const std::size_t at = result.find("%1");
  // Only the first "%1" is replaced and the inserted argument is not searched again, so a file
  // name that itself contains "%1" comes through unchanged.
  if (at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

}  // namespace platform::framework
