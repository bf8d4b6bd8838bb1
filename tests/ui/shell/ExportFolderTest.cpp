// Where the window's save panels start after an export that its panel did
// not see end.
#include "ShellScreens.h"

#include "export/ExportAction.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/PressableButton.h"
#include "ui/theme/FilePanels.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vt {
namespace {

using test::Shell;

ui::ExportView* exportPanel(Shell& shell) { return shell.window.findChild<ui::ExportView*>(); }

// Exports to `file` from the Export tab and goes to the Styles tab while
// the export runs, its panel gone before the export ends; then waits for
// the end. The end comes back through the window's event queue, which
// nothing turns between the export's start and the tab change, so the
// order is certain however fast the export is.
void exportAndLeave(Shell& shell, EditorModel& editor, const std::filesystem::path& file)
{
    editor.setInspectorTab(InspectorTab::exportTab);
    test::settle();
    ui::ExportView* panel = exportPanel(shell);
    ASSERT_TRUE(panel);
    ExportAction& action = *shell.app.exportAction();
    test::answerFilePanel([&] { panel->parts().exportButton->click(); }, QString::fromStdString(file.string()));
    ASSERT_TRUE(action.isExporting());
    editor.setInspectorTab(InspectorTab::styles);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(exportPanel(shell)) << "the Export panel is still there";
    ASSERT_TRUE(action.isExporting());
    ASSERT_TRUE(test::waitFor([&] { return !action.isExporting(); }));
}

// The next panel starts in the folder the export was written to, and never
// in one whose write failed, whichever panel was open when it ended.
TEST(ExportFolder, IsKeptWhenThePanelWentDuringTheExport)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 2);
    ASSERT_TRUE(shell.waitForPlayer());
    const auto exports = shell.home.dir / "Exports", failing = shell.home.dir / "Failing";
    std::filesystem::create_directories(exports);
    // Its subtitles cannot be written where a folder has their name.
    std::filesystem::create_directories(failing / "Talk-captioned.srt");
    ExportAction& action = *shell.app.exportAction();
    auto nextPanelStartsIn = [&] {
        editor.setInspectorTab(InspectorTab::exportTab);
        test::settle();
        return test::answerFilePanel([&] { exportPanel(shell)->saveText("srt"); });
    };

    exportAndLeave(shell, editor, exports / "Talk-captioned.mp4");
    ASSERT_EQ(action.lastExportURL(), exports / "Talk-captioned.mp4") << action.exportError().value_or("").toStdString();
    EXPECT_EQ(nextPanelStartsIn(), exports.string());

    exportAndLeave(shell, editor, failing / "Talk-captioned.mp4");
    ASSERT_TRUE(action.exportError());
    EXPECT_EQ(nextPanelStartsIn(), exports.string()) << "a folder whose write failed is not kept";
}

}  // namespace
}  // namespace vt
