// Taking another program's clipboard content, without a display: which replies answer the open
// request, the one limit on a whole transfer, its size limit, and the names of a long list of
// targets looked up at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/presenter/ClipboardTransfer.h"
#include "platform/ui/Clipboard.h"

namespace {

using platform::presenter::AtomId;
using platform::presenter::CClipboardTransfer;
using namespace std::chrono_literals;

constexpr AtomId kTargets = 1, kUtf8 = 2, kTextPlain = 3, kString = 31, kPng = 5, kIncr = 6;
constexpr AtomId kFirstProperty = 10, kSecondProperty = 11;
constexpr AtomId kOwnFormat = 500;  // named below as a format this process registers
const std::string kOwnFormatName = "TAVOLEX_TRANSFER_TEST_FORMAT";

std::vector<BYTE> TargetList(const std::vector<AtomId>& atoms) {
  std::vector<BYTE> bytes;
  for (AtomId atom : atoms) {
    const auto* raw = reinterpret_cast<const BYTE*>(&atom);
    bytes.insert(bytes.end(), raw, raw + sizeof atom);
  }
  return bytes;
}

class ClipboardTransferTest : public ::testing::Test {
 protected:
  ClipboardTransferTest()
      : m_transfer({kTargets, kUtf8, kTextPlain, kString, kPng, kIncr, {kFirstProperty, kSecondProperty}},
                   [this](const std::vector<AtomId>& atoms) {
                     ++m_lookups;
                     m_looked += atoms.size();
                     std::vector<std::string> names;
                     for (AtomId atom : atoms) names.push_back(atom == kOwnFormat ? kOwnFormatName : "OTHER");
                     return names;
                   },
                   64) {
    RegisterClipboardFormatA(kOwnFormatName.c_str());
  }

  // The owner's TARGETS came: what is asked next.
  CClipboardTransfer::Step Offer(const std::vector<AtomId>& targets) {
    const CClipboardTransfer::Request asked = m_transfer.AskTargets(7, m_now);
    EXPECT_TRUE(m_transfer.Answers(kTargets, asked.property, 0));
    return m_transfer.Reply(asked.property, 4, TargetList(targets));
  }

  CClipboardTransfer m_transfer;
  CClipboardTransfer::Clock::time_point m_now{};
  int m_lookups = 0;
  std::size_t m_looked = 0;
};

// Only the reply to the request now open is taken: the same target, into the property asked
// for; a refusal (no property) only when it carries the time asked at.
TEST_F(ClipboardTransferTest, OnlyTheReplyToTheOpenRequestAnswers) {
  EXPECT_FALSE(m_transfer.Answers(kTargets, kFirstProperty, 7));  // nothing asked
  const CClipboardTransfer::Request first = m_transfer.AskTargets(7, m_now);
  const CClipboardTransfer::Request second = m_transfer.AskTargets(9, m_now);  // a newer owner
  EXPECT_NE(first.property, second.property);
  struct Case {
    AtomId target, property;
    unsigned long time;
    bool answers;
  };
  const Case cases[] = {
      {kTargets, second.property, 9, true},  {kTargets, second.property, 3, true},
      {kTargets, first.property, 7, false},  {kUtf8, second.property, 9, false},
      {kTargets, 0, 9, true},                {kTargets, 0, 7, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_transfer.Answers(c.target, c.property, c.time), c.answers) << c.target << " " << c.property << " " << c.time;
}

// Our own registered format first, then a picture, then text; all the names of a long list
// are looked up in one batch, and the list is read no further than its limit.
TEST_F(ClipboardTransferTest, TheTargetIsChosenWithOneLookupOfNames) {
  std::vector<AtomId> many;
  for (AtomId atom = 1000; atom < 1000 + 3 * CClipboardTransfer::kMostTargets; ++atom) many.push_back(atom);
  many.insert(many.begin() + 10, {kUtf8, kPng, kOwnFormat});
  const CClipboardTransfer::Step own = Offer(many);
  ASSERT_TRUE(own.ask);
  EXPECT_EQ(own.request.target, kOwnFormat);
  EXPECT_EQ(m_transfer.IncomingFormat(), platform::ui::FindClipboardFormat(kOwnFormatName));
  EXPECT_EQ(m_lookups, 1);
  EXPECT_LE(m_looked, CClipboardTransfer::kMostTargets);

  EXPECT_EQ(Offer({kUtf8, kPng, kTargets}).request.target, kPng);
  EXPECT_EQ(m_transfer.IncomingFormat(), static_cast<UINT>(CF_DIB));
  EXPECT_EQ(Offer({kString, kTargets}).request.target, kString);
  EXPECT_EQ(m_transfer.IncomingFormat(), static_cast<UINT>(CF_UNICODETEXT));
  EXPECT_FALSE(Offer({kTargets, 4242}).ask);
  EXPECT_FALSE(m_transfer.IsAsking());
}

// Text that comes whole becomes the content.
TEST_F(ClipboardTransferTest, AnAnswerInOnePieceIsDelivered) {
  const CClipboardTransfer::Step text = Offer({kUtf8});
  ASSERT_TRUE(text.ask);
  const std::string hello = "hello";
  const CClipboardTransfer::Step got =
      m_transfer.Reply(text.request.property, kUtf8, std::vector<BYTE>(hello.begin(), hello.end()));
  ASSERT_TRUE(got.delivered);
  EXPECT_EQ(got.items.front().format, static_cast<UINT>(CF_UNICODETEXT));
  EXPECT_FALSE(m_transfer.IsAsking());
}

// Pieces that keep coming do not extend the time a transfer has: one byte every while is
// given up at the limit. A transfer in time arrives whole; one past the size limit is dropped.
TEST_F(ClipboardTransferTest, ATransferHasOneLimitOnItsTimeAndItsSize) {
  const CClipboardTransfer::Step own = Offer({kOwnFormat});
  ASSERT_TRUE(own.ask);
  m_transfer.Reply(own.request.property, kIncr, {});
  ASSERT_EQ(m_transfer.PieceProperty(), own.request.property);
  for (int i = 0; i < 4; ++i) {
    m_now += 1s;
    EXPECT_FALSE(m_transfer.Piece({'x'}).delivered);
    EXPECT_FALSE(m_transfer.GiveUpIfLate(m_now));
  }
  m_now += 1s;
  m_transfer.Piece({'x'});
  EXPECT_TRUE(m_transfer.GiveUpIfLate(m_now));
  EXPECT_FALSE(m_transfer.IsAsking());
  EXPECT_EQ(m_transfer.PieceProperty(), 0u);

  const CClipboardTransfer::Step again = Offer({kOwnFormat});
  m_transfer.Reply(again.request.property, kIncr, {});
  m_transfer.Piece(std::vector<BYTE>(40, 'a'));
  m_transfer.Piece(std::vector<BYTE>(24, 'b'));
  const CClipboardTransfer::Step whole = m_transfer.Piece({});
  ASSERT_TRUE(whole.delivered);
  EXPECT_EQ(whole.items.front().bytes.size(), 64u);

  const CClipboardTransfer::Step large = Offer({kOwnFormat});
  m_transfer.Reply(large.request.property, kIncr, {});
  m_transfer.Piece(std::vector<BYTE>(40, 'a'));
  EXPECT_FALSE(m_transfer.Piece(std::vector<BYTE>(25, 'b')).delivered);
  EXPECT_FALSE(m_transfer.IsAsking());
  EXPECT_FALSE(m_transfer.Piece({}).delivered);
}

}  // namespace
