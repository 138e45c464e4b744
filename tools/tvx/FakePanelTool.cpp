/*
 * Serves a panel object over TCP and reports on it from the main thread. A polling loop looks at
 * the panel's recorded state every 50 ms and prints what was added, until SIGINT or SIGTERM sets
 * the shared stop flag. The panel is declared before the server and the printer because both work
 * on it. After the stop the server is destroyed first, then a last look and the optional image
 * file are taken from the panel.
 */
#include "tools/tvx/FakePanelTool.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/fakepanel/FakePanel.h"
#include "tools/tvx/PanelLink.h"

namespace {

constexpr int kFakePanelToolExitDone = 0;
constexpr int kFakePanelToolExitFailed = 1;
constexpr int kFakePanelToolExitUsage = 2;

// Shared by the signal handler and the polling loop. The handler only stores here, because very
// little else is allowed inside a signal handler.
std::atomic<bool> g_stop{false};

void OnStopSignal(int) { g_stop = true; }

int Usage() {
  std::fprintf(stderr, "usage: tvx fake-panel --tcp HOST:PORT [--image OUT.bin]\n");
  return kFakePanelToolExitUsage;
}

// What came in since the last look: the requests by function, sizes announced, blocks
// confirmed and finishes.
class CReceiptPrinter {
 public:
  explicit CReceiptPrinter(const fake_panel::CFakePanel& panel) : m_panel(panel) {}
  // Each saved count is the index of the first entry not yet printed: with 3 saved and 5 entries
  // now, entries 3 and 4 are printed. The lists are printed one after another, so lines from one
  // look are grouped by kind and not in order of arrival.
  void PrintNew() {
    const std::vector<BYTE> functions = m_panel.Functions();
    for (std::size_t i = m_functions; i < functions.size(); ++i) std::printf("request: function %u\n", functions[i]);
    m_functions = functions.size();
    const std::vector<WORD> announced = m_panel.Announced();
    for (std::size_t i = m_announced; i < announced.size(); ++i) std::printf("announced: %u\n", announced[i]);
    m_announced = announced.size();
    const std::vector<WORD> refused = m_panel.RefusedSizes();
    for (std::size_t i = m_refused; i < refused.size(); ++i)
      std::printf("refused: a package of %u KiB, the flash takes %lu KiB\n", refused[i],
                  static_cast<unsigned long>(m_panel.identity.flashKiB));
    m_refused = refused.size();
    const std::vector<DWORD> blocks = m_panel.BlockAddresses();
    for (std::size_t i = m_blocks; i < blocks.size(); ++i) std::printf("block: word address %lu\n", static_cast<unsigned long>(blocks[i]));
    m_blocks = blocks.size();
    const int finishes = m_panel.Finishes();
    // Several finishes between two looks give one line, with the size the image has now.
    if (finishes > m_finishes) std::printf("finished: image of %zu bytes\n", m_panel.Image().size());
    m_finishes = finishes;
    // Output to a pipe or file is buffered in blocks, so without the flush a reader would see the
    // lines late.
    std::fflush(stdout);
  }

 private:
  const fake_panel::CFakePanel& m_panel;
  std::size_t m_functions = 0;
  std::size_t m_announced = 0;
  std::size_t m_refused = 0;
  std::size_t m_blocks = 0;
  int m_finishes = 0;
};

}  // namespace

int RunFakePanel(int argc, char** argv) {
  std::string endpoint;
  std::string imagePath;
  for (int i = 0; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    // An option without a value, or one given again after a non-empty value, matches no branch and
    // ends in the usage text.
    if (std::strcmp(argv[i], "--tcp") == 0 && hasValue && endpoint.empty()) endpoint = argv[++i];
    else if (std::strcmp(argv[i], "--image") == 0 && hasValue && imagePath.empty()) imagePath = argv[++i];
    else return Usage();
  }
  DWORD address = 0;
  WORD port = 0;
  if (endpoint.empty() || !ParseEndpoint(endpoint, address, port)) return Usage();
  fake_panel::CFakePanel panel;
  std::unique_ptr<fake_panel::CFakePanelServer> server = fake_panel::CFakePanelServer::ServeTcp(panel, address, port);
  if (!server) {
    std::fprintf(stderr, "tvx fake-panel: cannot listen on %s\n", endpoint.c_str());
    return kFakePanelToolExitFailed;
  }
  std::printf("listening on %s\n", endpoint.c_str());
  std::fflush(stdout);
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  CReceiptPrinter printer(panel);
  while (!g_stop.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    printer.PrintNew();
  }
  // The server goes before the last look, which picks up what came in after the loop's final pass.
  server.reset();
  printer.PrintNew();
  if (imagePath.empty()) return kFakePanelToolExitDone;
  const std::vector<BYTE> image = panel.Image();
  std::ofstream out(imagePath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  // A failed open also leaves the stream in a failed state and makes the write do nothing, so this
  // test reports it too.
  if (!out) {
    std::fprintf(stderr, "tvx fake-panel: cannot write %s\n", imagePath.c_str());
    return kFakePanelToolExitFailed;
  }
  std::printf("image: %zu bytes to %s\n", image.size(), imagePath.c_str());
  return kFakePanelToolExitDone;
}
