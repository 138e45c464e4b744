#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "foundation/common/Language.h"
#include "platform/ResourceTestSupport.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "platform/win/ResourceUpdate.h"

namespace {

const char kEnglish315[] = "Language changed, Please restart this software.";
// The Chinese text 315 in the system code page (GBK).
const std::string kChinese315 = platform::Utf8ToAnsi("语言已更改，请重新启动本软件。");
const std::string kChinese57344 = platform::Utf8ToAnsi("人机界面软件");

// All language tests share one profile folder: the editor defaults open the profile once per
// process, as the editor does at start-up.
class Language : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new resource_test::CTemporaryFolder;
    ::setenv("TAVOLEX_HOME", s_folder->Path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    ::unsetenv("TAVOLEX_HOME");
    delete s_folder;
    s_folder = nullptr;
  }
  void TearDown() override {
    SetThreadLocale(LANG_ENGLISH_US);
    SetThreadUILanguage(0);
    platform::SetProcessUILanguage(0);
  }

  // Writes the stored choice; an empty value leaves the key out.
  static void StoreChoice(const std::string& value) {
    std::ofstream profile(*s_folder / "Tavolex.INI", std::ios::binary | std::ios::trunc);
    if (!value.empty()) profile << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=" << value << "\r\n";
  }

  static resource_test::CTemporaryFolder* s_folder;
};

resource_test::CTemporaryFolder* Language::s_folder = nullptr;

}  // namespace

TEST_F(Language, StoredChoiceThenSystemLocale) {
  struct Case {
    const char* stored;
    LCID locale;
    int expected;
  };
  const Case cases[] = {
      {"", LANG_CHINESE_SIMPLIFIED, 1},  {"", LANG_ENGLISH_US, 0},   {"255", LANG_CHINESE_SIMPLIFIED, 1},
      {"0", LANG_CHINESE_SIMPLIFIED, 0}, {"1", LANG_ENGLISH_US, 1},   {"300", LANG_ENGLISH_US, 0},
      {"7", LANG_CHINESE_SIMPLIFIED, 0},
  };
  CLanguage language;
  for (const Case& c : cases) {
    StoreChoice(c.stored);
    SetThreadLocale(c.locale);
    language.SelectLanguage();  // the test program's own marker is zeros: it never overrides
    EXPECT_EQ(language.GetLanguage(), c.expected) << "stored '" << c.stored << "' locale " << c.locale;
  }
}

TEST_F(Language, TextsInTheChosenAndTheOtherLanguage) {
  StoreChoice("1");
  CLanguage language;
  language.SelectLanguage();
  language.ApplyLanguage();
  EXPECT_EQ(std::string(language.LoadText(315)), kChinese315);
  EXPECT_STREQ(language.LoadText(9), "");  // no such id

  CString english("untouched");
  EXPECT_EQ(language.LoadEnglishText(english, 315), 1);
  EXPECT_EQ(english, kEnglish315);
  CString missing("untouched");
  EXPECT_EQ(language.LoadChineseText(missing, 9), 0);
  EXPECT_EQ(missing, "untouched");

  // Texts loaded one after the other (two arguments of one call) stay apart.
  LPCSTR first = language.LoadText(315);
  LPCSTR second = language.LoadText(57344);
  EXPECT_EQ(std::string(first), kChinese315);
  EXPECT_EQ(std::string(second), kChinese57344);

  // A language switch is seen by the next load, although the texts are kept.
  StoreChoice("0");
  language.SelectLanguage();
  language.ApplyLanguage();
  EXPECT_STREQ(language.LoadText(315), kEnglish315);
}

TEST_F(Language, ATextStaysValidWhileAnotherThreadLoadsTexts) {
  StoreChoice("1");
  CLanguage& language = CLanguage::GetInstance();
  language.SelectLanguage();
  language.ApplyLanguage();
  std::atomic<bool> loaded{false};
  std::atomic<bool> workerDone{false};
  std::atomic<int> wrongTexts{0};
  LPCSTR mine = language.LoadText(315);
  std::thread worker([&] {
    while (!loaded.load()) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
      if (std::strcmp(language.LoadText(i % 2 ? 57344 : 315), i % 2 ? kChinese57344.c_str() : kChinese315.c_str()) != 0) ++wrongTexts;
    }
    workerDone = true;
  });
  loaded = true;
  while (!workerDone.load()) {
    if (std::string(mine) != kChinese315) ++wrongTexts;
  }
  worker.join();
  EXPECT_EQ(std::string(mine), kChinese315);
  EXPECT_EQ(wrongTexts.load(), 0);
}

TEST_F(Language, RecognisesAndTranslatesTextsOfEitherLanguage) {
  StoreChoice("1");
  CLanguage language;
  language.SelectLanguage();
  EXPECT_EQ(language.IsTextOf(kEnglish315, 315), 1);
  EXPECT_EQ(language.IsTextOf(kChinese315.c_str(), 315), 1);
  EXPECT_EQ(language.IsTextOf("Language changed", 315), 0);

  int changed = 0;
  CString out("before");
  EXPECT_EQ(language.TranslateText(kChinese315.c_str(), 315, changed, out), 1);
  EXPECT_EQ(changed, 0);  // already the chosen language's: nothing to rename
  EXPECT_EQ(out, "before");
  EXPECT_EQ(language.TranslateText(kEnglish315, 315, changed, out), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(out, kChinese315.c_str());
  changed = 0;
  EXPECT_EQ(language.TranslateText("other", 315, changed, out), 0);
  EXPECT_EQ(changed, 0);

  StoreChoice("0");
  language.SelectLanguage();
  EXPECT_EQ(language.IsTextOf(kChinese315.c_str(), 315), 1);  // the Chinese text under an English UI
}

TEST_F(Language, TheMarkerOfAnExportedCopyDecidesItsLanguage) {
  resource_test::CTemporaryFolder scratch;
  const std::filesystem::path copy = scratch / "exported";
  std::filesystem::copy_file(TAVOLEX_LANGUAGE_PROBE, copy);

  StoreChoice("1");  // the machine prefers Chinese
  auto run = resource_test::Run({copy.string()}, scratch.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "language=1\ntext=" + kChinese315 + "\n");  // the editor's zero marker never overrides

  StoreChoice("0");
  CLanguage exporter;  // an editor running in English writes the English marker
  exporter.SelectLanguage();
  HANDLE update = BeginUpdateResource(copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(exporter.WriteLanguageMarker(update), 1);
  ASSERT_TRUE(EndUpdateResource(update, FALSE));

  StoreChoice("1");
  run = resource_test::Run({copy.string()}, scratch.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::string("language=0\ntext=") + kEnglish315 + "\n");
}
