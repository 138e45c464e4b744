#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "datafeatures/GlobalAttributes.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Group.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScreenBase.h"

using namespace project_test;

namespace {

constexpr int kType = 12;
// A type the factory has no class for while the test runs (its maker is taken away).
constexpr int kUnmadeType = 37;

class CUnmadeType {
 public:
  CUnmadeType() : m_previous(SetControlMaker(kUnmadeType, nullptr)) {}
  ~CUnmadeType() { SetControlMaker(kUnmadeType, m_previous); }
  CUnmadeType(const CUnmadeType&) = delete;
  CUnmadeType& operator=(const CUnmadeType&) = delete;

 private:
  ControlMaker m_previous;
};

void PutU32(Bytes& bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A page with every stored list filled, three controls (two of them grouped) and a z-order
// that is not the creation order.
class ScreenRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    CGlobalAttributes::GetInstance().SetProjectVersion(CGlobalAttributes::GetInstance().GetSoftwareVersion());
  }

  void Fill(CScreenBase& screen, int cloudCover) {
    if (cloudCover) {
      screen.MakeCloudCover();
      CScrCloudCoverStyleAttributes& cover = *screen.GetCloudCoverAttributes();
      const BYTE status[] = {9, 8, 7};
      cover.SetStatusImageData(2, status, sizeof(status));
      cover.SetDisplayStatus(2);
    }
    screen.SetZoomRate(1.5);
    screen.GetHideAttributes()->SetScreenX(7);
    screen.SetActivated(1);
    const BYTE picture[] = {1, 2, 3, 4, 5};
    screen.SetPictureData(picture, sizeof(picture));
    screen.GetStyleAttributes()->SetWidth(800);
    screen.GetStyleAttributes()->SetHeight(480);
    screen.GetStyleAttributes()->SetBackColor(RGB(10, 20, 30));
    screen.SetPageName("Main");
    screen.SetStartupPage(1);
    screen.SetStartupPreload(2);
    for (int i = 0; i < 3; ++i) {
      CFixtureControl* control = m_type.Make(&screen);
      control->SetX(10 * i);
      screen.AddControl(control, 1);
    }
    auto* group = new CGroup(&screen, CGroup::UnusedNumber(screen.GetGroups()));
    group->AddControl(screen.GetControls().GetHead()->pItem);
    group->AddControl(screen.GetControls().GetTail()->pItem);
    screen.GetGroups().AddTail(group);
    screen.ClearSelection(nullptr);  // a loaded page has nothing selected
  }

  CFixtureType m_type{kType};
};

std::vector<int> ZOrderIds(const CScreenBase& screen) {
  std::vector<int> ids;
  for (auto* node = screen.GetZOrder().GetHead(); node; node = node->pNext) ids.push_back(node->pItem->GetID());
  return ids;
}

}  // namespace

TEST_F(ScreenRecord, SaveLoadSaveGivesTheSameBytes) {
  for (int cloudCover : {0, 1}) {
    CScreenBase screen(1);
    Fill(screen, cloudCover);
    const Bytes saved = SaveOf(screen);
    ASSERT_FALSE(saved.empty());

    CScreenBase loaded(0);
    if (cloudCover) loaded.MakeCloudCover();  // the cloud-cover page gets its list before loading
    ASSERT_EQ(LoadOf(loaded, saved), static_cast<int>(saved.size())) << cloudCover;
    EXPECT_EQ(SaveOf(loaded), saved) << cloudCover;
    EXPECT_EQ(loaded.GetControlCount(), 3);
    EXPECT_EQ(ZOrderIds(loaded), ZOrderIds(screen));
    EXPECT_EQ(loaded.GetPageName(), CString("Main"));
    EXPECT_DOUBLE_EQ(loaded.GetZoomRate(), 1.5);
    EXPECT_EQ(loaded.IsStartupPage(), 1);
    EXPECT_EQ(loaded.GetStartupPreload(), 2);
    ASSERT_EQ(loaded.GetGroups().GetCount(), 1);
    EXPECT_EQ(loaded.GetGroups().GetHead()->pItem->GetCount(), 2);
    EXPECT_EQ(loaded.GetSelection().GetCount(), 0);  // loaded controls are never selected
    if (cloudCover) {
      EXPECT_EQ(loaded.GetCloudCoverAttributes()->GetStatusImageData(2, nullptr, 0), 3);
    }
  }
}

TEST_F(ScreenRecord, ZOrderFollowsTheStoredLayers) {
  CScreenBase empty(1);
  Bytes record = SaveOf(empty);
  record.resize(record.size() - 4);  // the control count
  PutU32(record, 3);
  const int layers[] = {1, 1, 0};
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<CFixtureControl> control(m_type.Make(&empty));
    control->SetID(100 + i);
    control->SetLayers(layers[i]);
    const Bytes own = SaveOf(*control);
    record.insert(record.end(), own.begin(), own.end());
  }
  CScreenBase loaded(0);
  ASSERT_EQ(LoadOf(loaded, record), static_cast<int>(record.size()));
  EXPECT_EQ(ZOrderIds(loaded), (std::vector<int>{102, 101, 100}));
}

// A record that is cut short, counts more controls than its bytes hold or holds a control
// of a type no class makes is refused whole: the project load stops there instead of reading
// the next page from the middle of this one.
TEST_F(ScreenRecord, HostileRecordsAreRefused) {
  const CUnmadeType unmade;
  CScreenBase screen(1);
  Fill(screen, 0);
  const Bytes saved = SaveOf(screen);
  for (std::size_t length = 0; length < saved.size(); length += 13) {
    CScreenBase loaded(0);
    EXPECT_EQ(loaded.Load(saved.data(), static_cast<UINT>(length)), -1) << length;
  }

  CScreenBase empty(1);
  Bytes header = SaveOf(empty);
  header.resize(header.size() - 4);
  struct Case {
    const char* what;
    DWORD count;
    DWORD firstType;
  };
  const Case cases[] = {
      {"count beyond the bytes", 0xFFFFFFFF, kType},
      {"unknown type first", 1, kUnmadeType},
      {"type outside the factory", 1, 0x7FFFFFFF},
  };
  const Bytes control = SaveOf(*std::unique_ptr<CFixtureControl>(m_type.Make(&empty)));
  for (const Case& c : cases) {
    Bytes record = header;
    PutU32(record, c.count);
    PutU32(record, c.firstType);
    record.insert(record.end(), control.begin() + 4, control.end());
    CScreenBase loaded(0);
    EXPECT_EQ(LoadOf(loaded, record), -1) << c.what;
  }

  // A known control followed by an unknown one: refused, not a count of misaligned bytes.
  Bytes record = header;
  PutU32(record, 2);
  record.insert(record.end(), control.begin(), control.end());
  PutU32(record, kUnmadeType);
  record.insert(record.end(), control.begin() + 4, control.end());
  CScreenBase loaded(0);
  EXPECT_EQ(LoadOf(loaded, record), -1);
}
