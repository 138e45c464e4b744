// The points a trend curve plots while the PC simulation runs: one bounded list of y values
// per channel, and the clock that asks for one new point per channel once per period.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

class CHMICurvesDataMG {
 public:
  using Channel = std::vector<SHORT>;
  static constexpr int kDefaultInterval = 1;

  CHMICurvesDataMG();
  CHMICurvesDataMG(const CHMICurvesDataMG&) = delete;
  CHMICurvesDataMG& operator=(const CHMICurvesDataMG&) = delete;
  virtual ~CHMICurvesDataMG();

  // Drops the old lists and makes `channels` empty ones, each keeping at most `capacity`
  // points (a capacity below 1 keeps one).
  void Setup(int channels, int capacity);
  int IsSetup() const { return m_bSetup; }
  // Appends the point; the oldest one goes when the list holds more than the capacity.
  // Null for a channel outside the lists.
  Channel* AddSample(int channel, SHORT value);
  // True when at least the period has passed since the last true answer, which restarts it.
  bool IsSampleDue();
  Channel* GetChannel(int channel);
  int GetChannelCount() const { return static_cast<int>(m_channels.size()); }
  int GetCapacity() const { return m_nCapacity; }
  void ClearSamples();
  void Clear();

 private:
  int m_bSetup = 0;
  int m_nCapacity = 0;
  std::vector<std::unique_ptr<Channel>> m_channels;
  std::int64_t m_lastSampleTime = 0;
  int m_nInterval = kDefaultInterval;
};
