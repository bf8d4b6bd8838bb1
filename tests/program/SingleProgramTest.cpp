// The program started as a user starts it, twice on one data folder: the
// real executable, offscreen, with the test's own data and settings folders.

#include "../app/AppTestSupport.h"
#include "app/SingleInstance.h"
#include "model/DataRoot.h"
#include "model/ProjectStore.h"
#include "support/Waits.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <signal.h>

namespace vt {
namespace {

// One started program, stopped for good when it goes.
class Program {
public:
    // `loader`: started through the dynamic loader run as a command, as some
    // bundles start their programs.
    explicit Program(const QStringList& arguments, const std::filesystem::path& workingFolder = {}, const QString& loader = {})
    {
        // The environment as the test set it: its data and settings folders.
        process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        if (!workingFolder.empty()) process_.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
        if (loader.isEmpty())
            process_.start(QStringLiteral(VELLUMTIDE_PROGRAM), arguments);
        else
            process_.start(loader, QStringList{QStringLiteral(VELLUMTIDE_PROGRAM)} + arguments);
        EXPECT_TRUE(process_.waitForStarted(vt::test::kHangCapMs));
    }
    ~Program()
    {
        if (process_.state() == QProcess::NotRunning) return;
        send(SIGCONT);
        process_.kill();
        process_.waitForFinished(vt::test::kHangCapMs);
    }

    pid_t pid() const { return pid_t(process_.processId()); }
    void send(int signal) { ::kill(pid(), signal); }
    // One variable of the environment it runs with; nullopt when it has none.
    std::optional<std::string> environment(const std::string& name) const
    {
        const std::string all = test::readFile("/proc/" + std::to_string(pid()) + "/environ");
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = std::min(all.find('\0', at), all.size());
            const std::string_view entry(all.data() + at, end - at);
            if (entry.starts_with(name + "=")) return std::string(entry.substr(name.size() + 1));
            at = end + 1;
        }
        return std::nullopt;
    }
    bool running() const { return process_.state() == QProcess::Running; }
    bool exitsWith(int code)
    {
        return process_.waitForFinished(vt::test::kHangCapMs) && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == code;
    }
    bool diesWhenKilled()
    {
        send(SIGKILL);
        return process_.waitForFinished(vt::test::kHangCapMs);
    }
    // What it has said on its error output so far.
    const QString& said()
    {
        said_ += QString::fromUtf8(process_.readAllStandardError());
        return said_;
    }

private:
    QProcess process_;
    QString said_;
};

// It holds the folder: its socket takes connections.
bool listens(const std::filesystem::path& root)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketName(root));
    return socket.waitForConnected(1000);
}

// Its event loop runs: it has answered a bare start, which asks only for its
// window. A later start then gets its answer at once, however long the
// program took to come up on a loaded machine.
bool answers(const std::filesystem::path& root)
{
    if (!QTest::qWaitFor([&] { return listens(root); }, vt::test::kHangCapMs)) return false;
    SingleInstance bare(root);
    return bare.claim({}, std::chrono::seconds(60)) == SingleInstance::Outcome::handedOver;
}

class SingleProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        video = test::makeClip(home.dir / "talk.mp4", test::speak(home.dir / "voice.wav", "Hello there, this is a test."), 2);
        root = DataRoot::root();
    }
    // A killed program leaves its socket behind, outside the test's folder.
    void TearDown() override { QLocalServer::removeServer(SingleInstance::socketName(root)); }

    bool waitForProjects(std::size_t count)
    {
        return QTest::qWaitFor([&] { return ProjectStore::loadAll().size() == count; }, vt::test::kHangCapMs);
    }

    test::IsolatedHome home;
    std::filesystem::path video;
    std::filesystem::path root;
};

TEST_F(SingleProgram, ALaterStartHandsItsFileToTheRunningProgramWhichImportsIt)
{
    Program first({});
    ASSERT_TRUE(answers(root)) << first.said().toStdString();

    // Opened with a path relative to where it was started.
    Program second({"talk.mp4"}, home.dir.path());
    EXPECT_TRUE(second.exitsWith(0)) << second.said().toStdString();

    ASSERT_TRUE(waitForProjects(1)) << first.said().toStdString();
    EXPECT_EQ(ProjectStore::loadAll().front().videoPath, video.string());
    EXPECT_TRUE(first.running());
}

// whisper.cpp's threads wait for each other passively in the program, not
// only where the tests' environment says so; a policy the user set is kept.
// Either way the process keeps the program's own name (what top, pgrep,
// killall and crash reports show).
TEST_F(SingleProgram, WhisperThreadsWaitPassivelyUnlessTheEnvironmentSaysOtherwise)
{
    for (const std::optional<std::string>& given : {std::optional<std::string>(), std::optional<std::string>("active")}) {
        test::ScopedEnv policy{"OMP_WAIT_POLICY", given};
        auto program = std::make_unique<Program>(QStringList{});
        ASSERT_TRUE(answers(root)) << program->said().toStdString();
        EXPECT_EQ(program->environment("OMP_WAIT_POLICY"), given.value_or("passive"));
        EXPECT_TRUE(program->environment("XDG_DATA_HOME").has_value());  // the rest is kept
        const std::string proc = "/proc/" + std::to_string(program->pid());
        EXPECT_EQ(test::readFile(proc + "/comm"), "vellumtide\n");
        EXPECT_EQ(std::filesystem::read_symlink(proc + "/exe"), std::filesystem::canonical(VELLUMTIDE_PROGRAM));
        ASSERT_TRUE(program->diesWhenKilled());
        program.reset();
        QLocalServer::removeServer(SingleInstance::socketName(root));
    }
}

// Started by the dynamic loader itself, the running executable is the loader:
// starting that again would not start the program, so it goes on as it is.
TEST_F(SingleProgram, StartedThroughTheDynamicLoaderItStillStarts)
{
    const QString loader = QStringLiteral("/lib64/ld-linux-x86-64.so.2");
    if (!std::filesystem::exists(loader.toStdString())) GTEST_SKIP() << "no " << loader.toStdString();
    test::ScopedEnv policy{"OMP_WAIT_POLICY", std::nullopt};
    Program program(QStringList{}, {}, loader);
    ASSERT_TRUE(answers(root)) << program.said().toStdString();
    EXPECT_TRUE(program.running());
}

TEST_F(SingleProgram, AStartBesideAHungProgramIsRefusedAndACrashedOneIsTakenOver)
{
    auto first = std::make_unique<Program>(QStringList{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return listens(root); }, vt::test::kHangCapMs)) << first->said().toStdString();
    first->send(SIGSTOP);
    {
        Program second({QString::fromStdString(video.string())});
        // Said on its error output, then in a dialog that nobody here closes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return second.said().contains("isn't answering"); }, vt::test::kHangCapMs)) << second.said().toStdString();
        EXPECT_TRUE(second.running());
    }
    EXPECT_TRUE(ProjectStore::loadAll().empty());  // the refused start imported nothing

    // A crash leaves the lock file and the socket behind.
    ASSERT_TRUE(first->diesWhenKilled());
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(SingleInstance::lockPath(root)));
    Program third({QString::fromStdString(video.string())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return listens(root); }, vt::test::kHangCapMs)) << third.said().toStdString();
    ASSERT_TRUE(waitForProjects(1)) << third.said().toStdString();
    EXPECT_TRUE(third.running());
}

}  // namespace
}  // namespace vt
