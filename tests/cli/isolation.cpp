// The programs under test must not find a font or library in the user's own data directory:
// every run of the suite gets a fresh, empty one.
#include <gtest/gtest.h>

#include <memory>

#include "testutil.h"

namespace {

class FreshUserData : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<zxtest::TempDir>("clidata");
        env_ = std::make_unique<zxtest::EnvVar>("XDG_DATA_HOME", dir_->path().c_str());
    }
    void TearDown() override {
        env_.reset();
        dir_.reset();
    }

private:
    std::unique_ptr<zxtest::TempDir> dir_;
    std::unique_ptr<zxtest::EnvVar> env_;
};

const auto* const kFreshUserData = ::testing::AddGlobalTestEnvironment(new FreshUserData);

}  // namespace
