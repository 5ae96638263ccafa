#pragma once

#include "app/Driver.h"
#include "platform/headless/KeyScript.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "platform/services/StandardServices.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace biorhythm::testing {

// One whole run of the program in memory, in a fresh current directory so
// that each test decides whether there is a "bio" file.
class DriverTest : public ::testing::Test {
protected:
    struct Run {
        std::unique_ptr<ScriptedBackEnd> backEnd;
        std::unique_ptr<StandardServices> services;
        int status = -1;
        // Every date refused, in order, as the program told it.
        std::vector<DateRefusal> refusals;
        const EmulatedScreen& screen() const { return services->screen(); }
    };

    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_.path());
    }

    void TearDown() override { std::filesystem::current_path(previous_); }

    // Leaves a "bio" holding `content` in the current directory, or none.
    void placeBio(const std::optional<std::string>& content) const
    {
        std::filesystem::remove(directory_ / "bio");
        if (content) {
            std::ofstream(directory_ / "bio", std::ios::binary) << *content;
        }
    }

    static Run run(const std::string& commandLine, const std::string& keyScript,
                   const std::string& today = "03-15-1987", bool graphicsAvailable = true,
                   const std::string& fallbackFile = "")
    {
        Run result;
        result.backEnd = std::make_unique<ScriptedBackEnd>(parseKeyScript(keyScript), graphicsAvailable);
        result.services = std::make_unique<StandardServices>(*result.backEnd, commandLine, Clock(today));
        result.services->setFallbackFile(fallbackFile);
        result.status = runProgram(*result.services, {},
                                   [&result](const DateRefusal& refusal) { result.refusals.push_back(refusal); });
        return result;
    }

private:
    std::filesystem::path previous_;
    ScratchDirectory directory_;
};

} // namespace biorhythm::testing
