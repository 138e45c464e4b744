/*
 * Holds one process-wide link pointer, swapped atomically; installing another never deletes the
 * previous one.
 */
#include "cloud/MQTTDataTransMG.h"

#include <atomic>

namespace {
std::atomic<CMQTTDataTransMG*> g_link{nullptr};
}

CMQTTDataTransMG* CMQTTDataTransMG::GetInstance() { return g_link.load(); }

void CMQTTDataTransMG::Install(CMQTTDataTransMG* link) { g_link.store(link); }
