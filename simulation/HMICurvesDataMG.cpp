/*
 * Each channel holds its points oldest first, up to the shared capacity, and IsSampleDue paces the
 * caller. Setup has to run before AddSample, which finds no channel until then.
 */
#include "simulation/HMICurvesDataMG.h"

#include "platform/win/SystemTime.h"

CHMICurvesDataMG::CHMICurvesDataMG() : m_lastSampleTime(platform::Time()) {}

CHMICurvesDataMG::~CHMICurvesDataMG() = default;

void CHMICurvesDataMG::Setup(int channels, int capacity) {
  Clear();
  for (int i = 0; i < channels; ++i) m_channels.push_back(std::make_unique<Channel>());
  m_nCapacity = capacity > 0 ? capacity : 1;
  m_bSetup = 1;
}

CHMICurvesDataMG::Channel* CHMICurvesDataMG::AddSample(int channel, SHORT value) {
  Channel* points = GetChannel(channel);
  if (!points) return nullptr;
  points->push_back(value);
  // With a capacity of 3, a fourth point makes the size 4 and index 0 is dropped.
  if (static_cast<int>(points->size()) > m_nCapacity) points->erase(points->begin());
  return points;
}

bool CHMICurvesDataMG::IsSampleDue() {
  const std::int64_t now = platform::Time();
  // The constructor starts this clock, so the first true answer also waits a whole interval.
  if (now - m_lastSampleTime < m_nInterval) return false;
  m_lastSampleTime = now;
  return true;
}

CHMICurvesDataMG::Channel* CHMICurvesDataMG::GetChannel(int channel) {
  if (channel < 0 || channel >= GetChannelCount()) return nullptr;
  return m_channels[static_cast<std::size_t>(channel)].get();
}

void CHMICurvesDataMG::ClearSamples() {
  for (auto& channel : m_channels) channel->clear();
}

void CHMICurvesDataMG::Clear() { m_channels.clear(); }
