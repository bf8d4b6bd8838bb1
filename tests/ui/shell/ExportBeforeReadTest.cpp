// Export on the real window while the opened video is still being read.
// The read is held where it reads the video's facts, so whether the user
// reaches Export before or after it ends is the test's choice, not the
// machine's speed.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "editor/ClipMediaService.h"
#include "export/ExportAction.h"
#include "support/HeldJob.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/PressableButton.h"
#include "ui/theme/FilePanels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace vt {
namespace {

using test::Shell;

// The program's own reading of the opened project's files, whose reading
// of a video's facts waits until the test lets it go.
class HeldReading final : public ClipMediaService {
public:
    test::HeldJob read;

    std::optional<SourceVideoInfo> probeVideo(const std::string& path) override
    {
        read.run([] {});
        return ClipMediaService::probeVideo(path);
    }
};

// The Export tab as the File menu's "Export…" opens it, drawn.
ui::ExportView* openExportTab(Shell& shell)
{
    shell.trigger("Export");
    test::settle();
    return shell.window.findChild<ui::ExportView*>();
}

// Exports the open project, small and quick, from the panel's button to
// `out`: empty, else what went wrong.
std::string exportFromTheButton(Shell& shell, ui::ExportView& panel, const std::filesystem::path& out)
{
    ExportAction& action = *shell.app.exportAction();
    action.setExportMode(ExportSettings::Mode::manual);
    action.setManualExport(0, 0, std::nullopt);
    test::answerFilePanel([&] { QTest::mouseClick(panel.parts().exportButton, Qt::LeftButton); }, QString::fromStdString(out.string()));
    if (!action.isExporting()) return "the click started no export";
    if (!test::waitFor([&] { return !action.isExporting(); })) return "the export is still running";
    return action.exportError().value_or(QString()).toStdString();
}

// Before the video is read, Export has nothing to export: the panel's
// button looks disabled and says why, and neither a click nor Ctrl+Return
// asks for a file. Once the read ends the same button, as it stands,
// exports. (A tab opened after the read exports at once: the export
// folder's test does.)
TEST(ExportBeforeRead, TheButtonWaitsForTheVideoThenExports)
{
    auto reading = std::make_shared<HeldReading>();
    AppModel::Services services = AppModel::defaultServices();
    services.editorMedia = reading;
    Shell shell(services);
    struct LetGo {
        test::HeldJob& read;
        ~LetGo() { read.letGo(); }  // also when the test ends early
    } letGo{reading->read};
    EditorModel& editor = test::openTalk(shell, 1);
    ASSERT_TRUE(reading->read.waitRunning());
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    ui::ExportView* panel = openExportTab(shell);
    ASSERT_TRUE(panel);
    ASSERT_FALSE(editor.source()) << "the read was not held";
    ui::PressableButton& button = *panel->parts().exportButton;

    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.toolTip().toStdString(), "Export is available once the video is read");
    const test::DrawnColours disabled = test::drawnColours(button);
    test::shoot("export-before-read");
    const std::string asked = test::answerFilePanel(
        [&] {
            QTest::mouseClick(&button, Qt::LeftButton);
            QTest::keyClick(&shell.window, Qt::Key_Return, Qt::ControlModifier);
        },
        QString::fromStdString((shell.home.dir / "early.mp4").string()));
    EXPECT_EQ(asked, "") << "a save panel asked for a file that nothing would write";
    EXPECT_FALSE(shell.app.exportAction()->isExporting());

    reading->read.letGo();
    ASSERT_TRUE(shell.waitForPlayer());
    test::settle();
    ASSERT_EQ(shell.window.findChild<ui::ExportView*>(), panel) << "the panel was built anew";
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.toolTip().toStdString(), "Export (Ctrl+Return)");
    const test::DrawnColours enabled = test::drawnColours(button);
    test::shoot("export-read");
    EXPECT_GT(test::distance(enabled.fill, disabled.fill), 40)
        << "disabled " << QColor(disabled.fill).name().toStdString() << ", enabled " << QColor(enabled.fill).name().toStdString();
    // The key asks for a file now; that panel is cancelled.
    EXPECT_NE(test::answerFilePanel([&] { QTest::keyClick(&shell.window, Qt::Key_Return, Qt::ControlModifier); }), "");
    const auto out = shell.home.dir / "Talk-captioned.mp4";
    EXPECT_EQ(exportFromTheButton(shell, *panel, out), "");
    EXPECT_TRUE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace vt
