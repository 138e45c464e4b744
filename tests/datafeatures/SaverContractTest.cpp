// Every saver of the data features keeps to the one size convention of the model: the size
// query answers what the save then writes, and a buffer one byte short gets nothing written
// and the answer 0, so a caller never keeps a half record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/GifManagement.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"

namespace {

using Saver = std::unique_ptr<COM_INTERFACE_EX::ISerialize>;

// Returns a raw pointer that the caller must take over: the "recipe" case wraps it in a Saver and
// the "recipes" case passes it to AddList. Two variables, three recipes and a chosen id give the
// record content beyond that of an empty list.
CFormulaDataList* RecipeWithValues() {
  auto* recipe = new CFormulaDataList;
  recipe->SetName("Dough");
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(recipe->AppendNode(new CFormulaDataNode));
  EXPECT_TRUE(recipe->AppendNode(new CFormulaDataNode));
  recipe->SetRecipeCount(3);
  recipe->SetChosenIds({1});
  return recipe;
}

// Holds a function instead of a finished object, because the test parameters are copied and a
// unique_ptr cannot be. It also means that each object is built while its test runs, so a failed
// expectation in a maker counts against that test.
struct SaverCase {
  const char* name;
  std::function<Saver()> make;
};

// A new saver needs a row here, with enough content that its size is above 0.
const SaverCase kSavers[] = {
    {"alarms",
     [] {
       auto table = std::make_unique<CAlarmDataMG>();
       EXPECT_TRUE(table->AppendNode(std::make_unique<CAlarmDataNode>()));
       return Saver(std::move(table));
     }},
    {"alarm", [] { return Saver(std::make_unique<CAlarmDataNode>()); }},
    {"data saving",
     [] {
       auto table = std::make_unique<CHistoryDataMG>();
       EXPECT_TRUE(table->AppendNode(std::make_unique<CHistoryDataNode>()));
       return Saver(std::move(table));
     }},
    {"data saving item", [] { return Saver(std::make_unique<CHistoryDataNode>()); }},
    {"history titles",
     [] {
       auto titles = std::make_unique<CHistoryTitleExtraMG>(nullptr);
       CHistoryTitleExtraMG::HisTitleExtraNode entry;
       entry.key = 4;
       // Without an entry this table saves nothing and answers 0, which the test does not accept
       // as a size.
       titles->AddEntry(entry);
       return Saver(std::move(titles));
     }},
    {"recipe variable", [] { return Saver(std::make_unique<CFormulaDataNode>()); }},
    {"recipe", [] { return Saver(RecipeWithValues()); }},
    {"recipes",
     [] {
       auto table = std::make_unique<CFormulaDataMG>();
       EXPECT_TRUE(table->AddList(RecipeWithValues()));
       EXPECT_TRUE(table->AddList(RecipeWithValues()));
       return Saver(std::move(table));
     }},
    {"custom print event", [] { return Saver(std::make_unique<CCustomPrintNode>(nullptr, nullptr)); }},
    {"custom print",
     [] {
       auto list = std::make_unique<CCustomPrintMG>(nullptr);
       EXPECT_TRUE(list->InsertNode(new CCustomPrintNode(nullptr, nullptr), -1));
       list->UpdateHeaderCount();
       return Saver(std::move(list));
     }},
    {"automatic print",
     [] {
       auto sets = std::make_unique<CAutoPrintMG>(nullptr);
       sets->SetSet(7, CAutoPrintMG::tagAutoPrintNode{});
       return Saver(std::move(sets));
     }},
    {"data links",
     [] {
       auto links = std::make_unique<CDataLinkMG>();
       links->GetSettings()->enable = 1;
       // The link at index 2 is marked while those before it are not touched, so the links in use
       // do not start at the first place.
       links->GetSettings()->links[2].flags = tagDataLinkItem::kInUse;
       return Saver(std::move(links));
     }},
    {"GIF library",
     [] {
       auto library = std::make_unique<CGifManagement>();
       // Listed as single characters, so sizeof gives the 6 bytes of the signature with no
       // terminating zero.
       const BYTE gif[] = {'G', 'I', 'F', '8', '9', 'a'};
       CWordArray frames;
       frames.Add(2);
       EXPECT_NE(library->AddGif(1, "Fan", gif, sizeof(gif), frames), nullptr);
       return Saver(std::move(library));
     }},
};

class SaverContract : public ::testing::TestWithParam<SaverCase> {};

}  // namespace

TEST_P(SaverContract, AShortBufferGetsNothingAndTheSizeQueryIsExact) {
  const Saver saver = GetParam().make();
  const int needed = saver->Save(nullptr, 0);
  // Fatal, because with a size of 0 the short save below would be offered -1, which as a UINT is
  // 4294967295 bytes.
  ASSERT_GT(needed, 0);
  constexpr BYTE kUntouched = 0xEE;
  // One byte more than the record needs, filled with a known value, so a write one byte past the
  // end lands inside the vector and can be seen.
  std::vector<BYTE> buffer(static_cast<std::size_t>(needed) + 1, kUntouched);

  EXPECT_EQ(saver->Save(buffer.data(), static_cast<UINT>(needed - 1)), 0);
  // The whole buffer is counted, spare byte included. The history titles with one entry need 40
  // bytes: the short save is offered 39, and all 41 bytes must still hold 0xEE.
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kUntouched), needed + 1) << "a short save wrote bytes";

  EXPECT_EQ(saver->Save(buffer.data(), static_cast<UINT>(needed)), needed);
  EXPECT_EQ(buffer[static_cast<std::size_t>(needed)], kUntouched) << "the save wrote past its size";
  EXPECT_EQ(saver->Save(nullptr, 0), needed);  // saving changed nothing the size depends on
}

INSTANTIATE_TEST_SUITE_P(DataFeatures, SaverContract, ::testing::ValuesIn(kSavers),
                         [](const ::testing::TestParamInfo<SaverCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "data saving item" becomes "data_saving_item".
                           // Names must also be unique, so two rows must not differ in punctuation
                           // alone.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // The cast matters for characters above 127: a negative char passed
                             // to isalnum is undefined behaviour.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
