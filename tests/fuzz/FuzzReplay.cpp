// test_fuzz: for every entry (or the ones named on the command line), replays the committed
// seed corpus and then a fixed number of seeded mutations. Runs are deterministic, so a
// failure found in CI is found again on any machine.
//
//   test_fuzz [--mutations N] [--input FILE] [entry ...]
//
// --input runs only that file (a saved failure) through the entries. When an input brings a
// sanitizer or an entry's check down, it is saved as fuzz-failure-<entry>.bin in the working
// folder first.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzEntry.h"
#include "FuzzMutator.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr std::size_t kDefaultMutations = 10000;

struct Options {
  std::size_t mutations = kDefaultMutations;
  const char* input = nullptr;
  std::vector<const FuzzEntry*> entries;
};

// What is running now, for the failure handlers; they may only use async-signal-safe calls.
const FuzzEntry* g_entry = nullptr;
const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;

void WriteText(int file, const char* text) {
  if (write(file, text, std::strlen(text)) < 0) return;
}

void SaveCurrentInput() {
  if (!g_entry) return;
  char path[256] = "fuzz-failure-";
  std::strncat(path, g_entry->name, sizeof(path) - 32);
  std::strcat(path, ".bin");
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file >= 0) {
    if (g_size > 0 && write(file, g_data, g_size) < 0) WriteText(STDERR_FILENO, "test_fuzz: could not save the input\n");
    close(file);
  }
  WriteText(STDERR_FILENO, "test_fuzz: failing input saved as ");
  WriteText(STDERR_FILENO, path);
  WriteText(STDERR_FILENO, "\n");
  g_entry = nullptr;
}

void OnAbort(int signal) {
  SaveCurrentInput();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void InstallFailureHandlers() {
  ::signal(SIGABRT, OnAbort);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(SaveCurrentInput);
#endif
}

// The input in a heap block of exactly its size, so that AddressSanitizer sees any read
// past its end.
void RunOne(const FuzzEntry& entry, const FuzzBytes& bytes) {
  std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
  if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
  g_entry = &entry;
  g_data = exact.get();
  g_size = bytes.size();
  entry.run(exact.get(), bytes.size());
  g_entry = nullptr;
}

bool ReadFile(const std::filesystem::path& path, FuzzBytes& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// Sorted by name: the order of a directory listing is not fixed, and the mutations depend on
// the order of the seeds.
std::vector<FuzzBytes> ReadCorpus(const char* entryName) {
  const std::filesystem::path folder = std::filesystem::path(TAVOLEX_FUZZ_CORPUS) / entryName;
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (item.is_regular_file()) paths.push_back(item.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<FuzzBytes> seeds;
  for (const auto& path : paths) {
    FuzzBytes bytes;
    if (ReadFile(path, bytes)) seeds.push_back(std::move(bytes));
  }
  return seeds;
}

// Each entry has its own sequence, so adding an entry leaves the others' runs as they were.
std::uint64_t SeedFor(const char* name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char* c = name; *c; ++c) hash = (hash ^ static_cast<std::uint8_t>(*c)) * 0x100000001B3ull;
  return hash;
}

void RunEntry(const FuzzEntry& entry, std::size_t mutations) {
  const std::vector<FuzzBytes> seeds = ReadCorpus(entry.name);
  for (const FuzzBytes& seed : seeds) RunOne(entry, seed);
  FuzzMutator mutator(SeedFor(entry.name), seeds, entry.tokens);
  for (std::size_t i = 0; i < mutations; ++i) RunOne(entry, mutator.Next());
  std::printf("%s: %zu seeds, %zu mutations\n", entry.name, seeds.size(), mutations);
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--mutations") == 0 && hasValue) {
      options.mutations = std::strtoul(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--input") == 0 && hasValue) {
      options.input = argv[++i];
    } else if (const FuzzEntry* entry = FindFuzzEntry(argv[i])) {
      options.entries.push_back(entry);
    } else {
      std::fprintf(stderr, "test_fuzz: unknown argument or entry '%s'\n", argv[i]);
      return false;
    }
  }
  if (options.entries.empty()) {
    for (std::size_t i = 0; i < kFuzzEntryCount; ++i) options.entries.push_back(&kFuzzEntries[i]);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  InstallFailureHandlers();
  if (options.input) {
    FuzzBytes bytes;
    if (!ReadFile(options.input, bytes)) {
      std::fprintf(stderr, "test_fuzz: cannot read %s\n", options.input);
      return 2;
    }
    for (const FuzzEntry* entry : options.entries) RunOne(*entry, bytes);
    return 0;
  }
  for (const FuzzEntry* entry : options.entries) RunEntry(*entry, options.mutations);
  return 0;
}
