// Offline, Whisper cannot fetch its model: the window says so in a message
// whose details hold the network's own account, and Return closes it,
// whatever button the focus sits on.
#include "ShellScreens.h"

#include "support/TestSupport.h"
#include "ui/editor/TranscriptDock.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace vt {
namespace {

using test::Shell;

// Every download goes to a dead proxy, whatever exceptions the machine lists.
struct NoNetwork {
    test::ScopedEnv proxy{"https_proxy", "http://127.0.0.1:1"};
    test::ScopedEnv allProxy{"ALL_PROXY", "http://127.0.0.1:1"};
    test::ScopedEnv noProxy{"no_proxy", std::nullopt};
    test::ScopedEnv noProxyUpper{"NO_PROXY", std::nullopt};
};

const QString kOffline = QStringLiteral("No internet connection: the speech model could not be downloaded.");

// Return on the message as it opens closes it, without showing the
// details; so does Return once a click has put the focus on "Show
// Details…", which opened them.
void expectReturnCloses(const std::function<QMessageBox*()>& alert, const std::function<void()>& again, const char* where)
{
    SCOPED_TRACE(where);
    ASSERT_TRUE(test::waitFor([&] { return alert() && alert()->isVisible(); }));
    EXPECT_EQ(alert()->informativeText(), kOffline);
    ASSERT_FALSE(alert()->detailedText().isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert(), test::kHangCapMs));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_TRUE(test::waitFor([&] { return !alert() || !alert()->isVisible(); }))
        << "Return pressed \"" << (qobject_cast<QPushButton*>(focus) ? qobject_cast<QPushButton*>(focus)->text().toStdString() : "?")
        << "\" and left the message open";
    if (alert() && alert()->isVisible()) alert()->reject();

    again();
    ASSERT_TRUE(test::waitFor([&] { return alert() && alert()->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert(), test::kHangCapMs));
    QPushButton* details = nullptr;
    for (QPushButton* button : alert()->findChildren<QPushButton*>())
        if (button->text().contains("Details")) details = button;
    ASSERT_TRUE(details);
    QTest::mouseClick(details, Qt::LeftButton);
    details->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(details, Qt::Key_Return);
    EXPECT_TRUE(test::waitFor([&] { return !alert() || !alert()->isVisible(); })) << "Return on the details button left the message open";
    if (alert() && alert()->isVisible()) alert()->reject();
}

TEST(OfflineAlert, ReturnClosesTheMessageThatWhisperCannotBeFetched)
{
    NoNetwork offline;
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    const auto video = test::makeClip(shell.home.dir / "import.mp4", std::nullopt, 1);
    const auto import = [&] {
        shell.app.setEngine(TranscriptionEngine::whisper);
        shell.app.importVideo(video);
    };
    import();
    expectReturnCloses([&] { return shell.root.alert(); }, import, "an import");
    EXPECT_FALSE(shell.app.errorMessage());

    EditorModel& editor = test::openTalk(shell, 2);
    ui::TranscriptDock& dock = *shell.root.editorScreen()->dock();
    const auto again = [&] { editor.transcribeAgain(TranscriptionEngine::whisper, "en_US", "en"); };
    again();
    expectReturnCloses([&] { return dock.retranscribeAlert(); }, again, "transcribing again");
    EXPECT_FALSE(editor.retranscribeError());
}

}  // namespace
}  // namespace vt
