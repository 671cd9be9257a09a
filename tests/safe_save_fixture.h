#pragma once

#include "mission/safe_save.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace qor::test {

inline const std::string Earlier = "earlier mission\r\n";
inline const std::string Mission = std::string(4000, 'm') + "\r\n";

// The message of the SaveError the save throws; empty when it succeeds.
inline std::string saveError(const std::string& fileName, std::string_view bytes)
{
    try {
        replaceFile(fileName, bytes);
    } catch (const SaveError& error) {
        return error.what();
    }
    return "";
}

// The message and, after a colon, the cause the save fails with, as the
// command shows them; empty when it succeeds.
inline std::string saveErrorAndCause(const std::string& fileName, std::string_view bytes)
{
    try {
        replaceFile(fileName, bytes);
    } catch (const SaveError& error) {
        return std::string(error.what()) + ": " + error.cause();
    }
    return "";
}

class SafeSave : public testing::Test {
protected:
    TemporaryDirectory folder;
    std::string target = folder / "vaskel.m";

    void expectOnly(const std::set<std::string>& names) { EXPECT_EQ(folder.entries(), names); }
};

// A target that cannot be created, arranged in a fresh folder and saved to
// from inside it, so the message shows the name exactly as passed.
struct CreateFailure {
    const char* what;
    std::function<void(const TemporaryDirectory&)> arrange;
    std::string fileName;
    std::string cause;
};

inline void expectCreateFailsAndLeavesNothing(const CreateFailure& c)
{
    const std::filesystem::path home = std::filesystem::current_path();
    TemporaryDirectory dir;
    c.arrange(dir);
    const std::set<std::string> before = dir.entries();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(saveErrorAndCause(c.fileName, Mission),
              "Cannot create file " + c.fileName + ": " + c.cause)
        << c.what;
    std::filesystem::current_path(home);
    EXPECT_EQ(dir.entries(), before) << c.what;
}

}  // namespace qor::test
