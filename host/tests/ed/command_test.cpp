#include <gmock/gmock.h>

#include <stdexcept>

#include "cadhost/commands.h"
#include "rx/cmdstack.h"
#include "hostsession.h"

using cadhost::CommandRun;
using ::testing::HasSubstr;

namespace {
void throwingCommand() { throw std::runtime_error("lost"); }
}  // namespace

using Commands = HostSession;

// An exception that leaves a command, the host's or a plug-in's, fails the
// command (a script stops there) instead of passing for a command that ran.
TEST_F(Commands, AnExceptionLeavingACommandFailsIt) {
    cadhost::registerHostCommand(L"HOSTTHROW", [] { throwingCommand(); });
    EXPECT_EQ(cadhost::runCommand(L"HOSTTHROW"), CommandRun::Failed);
    EXPECT_THAT(cadhost::commandFailure(), HasSubstr(L"HOSTTHROW"));

    ASSERT_EQ(acedRegCmds->addCommand(L"TESTS", L"PLUGTHROW", L"PLUGTHROW", 0, throwingCommand), Acad::eOk);
    EXPECT_EQ(cadhost::runCommand(L"PLUGTHROW"), CommandRun::Failed);
    EXPECT_THAT(cadhost::commandFailure(), HasSubstr(L"PLUGTHROW"));
    acedRegCmds->removeGroup(L"TESTS");
}
