// Linked into every test program of a cross build for another Linux machine. A death test
// in the threadsafe style starts its own test program again with execv(argv[0]); a program
// for another machine runs only through the emulator that ctest starts it with, so the
// children are started through that emulator too (TALOVIR_TEST_EMULATOR, handed in at build
// time). No kernel registration of the foreign binary format is needed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class TEmulatedChildren : public ::testing::Environment {
 public:
  void SetUp() override {
    std::vector<std::string> argv;
    std::istringstream emulator(TALOVIR_TEST_EMULATOR);
    for (std::string word; emulator >> word;) argv.push_back(word);
    for (const std::string& own : ::testing::internal::GetArgvs()) argv.push_back(own);
    ::testing::internal::SetInjectableArgvs(argv);
  }
};

// Registered before main runs, so it holds for GoogleTest's entry and the project's own.
[[maybe_unused]] ::testing::Environment* const kEmulatedChildren =
    ::testing::AddGlobalTestEnvironment(new TEmulatedChildren);

}  // namespace
