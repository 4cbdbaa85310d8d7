// The programs and code under test must not read or write the user's own data directory,
// where a stray font, library or library copy would change what they see, nor leave
// recovery files in the user's state directory: every run of a test program gets a fresh,
// empty one of each.
#include <gtest/gtest.h>

#include <memory>

#include "testutil.h"

namespace {

class FreshUserData : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<zxtest::TempDir>("userdata");
        env_ = std::make_unique<zxtest::EnvVar>("XDG_DATA_HOME", dir_->path().c_str());
        stateDir_ = std::make_unique<zxtest::TempDir>("userstate");
        stateEnv_ = std::make_unique<zxtest::EnvVar>("XDG_STATE_HOME", stateDir_->path().c_str());
    }
    void TearDown() override {
        stateEnv_.reset();
        stateDir_.reset();
        env_.reset();
        dir_.reset();
    }

private:
    std::unique_ptr<zxtest::TempDir> dir_;
    std::unique_ptr<zxtest::EnvVar> env_;
    std::unique_ptr<zxtest::TempDir> stateDir_;
    std::unique_ptr<zxtest::EnvVar> stateEnv_;
};

const auto* const kFreshUserData = ::testing::AddGlobalTestEnvironment(new FreshUserData);

}  // namespace
