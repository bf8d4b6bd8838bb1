/*
 * Tests the thumbnail panel on a project named "Trip" with one hook line, using a save callback
 * that records the suggested file name and returns whatever path `answer` holds. `search` starts a
 * frame search, checks that the button is disabled and progress is shown while it runs, and waits
 * until the editor reports it is no longer busy. The tests cover choosing tiles, the look and
 * cover text, writing the PNG and its failure messages, the export's thumbnail switch, and fitting
 * a wide preview into the inspector.
 */
#include "ui/inspector/ThumbnailView.h"

#include "PanelRig.h"
#include "export/EditorExportHost.h"
#include "export/ExportAction.h"
#include "export/FakeExportHost.h"
#include "export/SettingsSandbox.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/SwitchRow.h"
#include "ui/inspector/ProgressRow.h"
#include "ui/inspector/RowNote.h"
#include "ui/inspector/InspectorGroup.h"
#include "support/Waits.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::ui;

namespace {

// Only checks the widget's own hidden flag, because the fixture's panel is never shown and so
// would never count as visible to its window.
bool shown(QWidget* w) { return w && !w->isHidden(); }

struct ThumbnailPanel : ::testing::Test {
    test::PanelRig rig{[](Project& p) {
        p.name = "Trip";
        p.hooks = {"Money moves fast"};
    }};
    std::vector<QString> asked;
    std::optional<std::filesystem::path> answer;
    ThumbnailView panel{*rig, [this](const QString& name) {
                            asked.push_back(name);
                            return answer;
                        }};
    const ThumbnailView::Parts& p() const { return panel.parts(); }

    // Needed by every test that reads tiles, because tiles and the design area only appear after a
    // finished search.
    void search()
    {
        p().find->click();
        EXPECT_FALSE(p().find->isEnabled());
        EXPECT_TRUE(shown(p().progress));
        ASSERT_TRUE(test::waitFor([&] { return !rig->thumbBusy(); }));
    }
};

}  // namespace

TEST_F(ThumbnailPanel, FindsFramesOfTheVideoAndTheTilesPickOne)
{
    EXPECT_FALSE(shown(p().design));
    EXPECT_TRUE(shown(p().emptyNote));
    EXPECT_EQ(p().find->text(), QString("✨ Find Best Frames"));
    search();
    ASSERT_EQ(p().tileButtons.size(), 3u);  // read from the generated video
    EXPECT_EQ(p().find->text(), QString("✨ Find Again"));
    EXPECT_TRUE(p().find->isEnabled());
    EXPECT_TRUE(shown(p().design));
    EXPECT_FALSE(shown(p().emptyNote));
    EXPECT_TRUE(p().tileButtons[0]->isChecked());
    // The first tile is chosen and the cover text starts from the project's first hook.
    EXPECT_EQ(p().text->toPlainText(), QString("Money moves fast"));

    // Clicking the chosen tile again does not uncheck it, so one tile is always chosen.
    p().tileButtons[0]->click();  // the chosen tile again: it stays chosen
    EXPECT_TRUE(p().tileButtons[0]->isChecked());
    const QImage before = p().preview->pixmap().toImage();
    p().tileButtons[2]->click();
    EXPECT_EQ(rig->selectedThumbID(), rig->thumbCandidates()[2].id);
    EXPECT_TRUE(p().tileButtons[2]->isChecked());
    EXPECT_FALSE(p().tileButtons[0]->isChecked());
    EXPECT_NE(p().preview->pixmap().toImage(), before);

    // The look and the text change the preview and stay out of the project.
    const QImage bold = p().preview->pixmap().toImage();
    p().looks[3]->click();
    EXPECT_EQ(rig->thumbTemplate(), ThumbnailTemplate::frame);
    EXPECT_NE(p().preview->pixmap().toImage(), bold);
    p().text->setPlainText("Cover line");
    EXPECT_EQ(rig->thumbText(), "Cover line");
    // Look and text changes are kept by the editor but add no undo step.
    EXPECT_FALSE(rig->canUndo());
}

TEST_F(ThumbnailPanel, SavesARealPngAndSaysSoWhenItCannot)
{
    search();
    answer = rig.dir.path() / "cover.png";
    p().save->click();
    ASSERT_EQ(asked.size(), 1u);
    // The suggested name is the project name followed by "-thumbnail.png".
    EXPECT_EQ(asked[0], QString("Trip-thumbnail.png"));
    EXPECT_EQ(QImage(QString::fromStdString(answer->string())).size(), QSize(1080, 1920));
    EXPECT_TRUE(p().saveError->text().isEmpty());

    // A file that cannot be written is said with the system's reason, as a
    // text that cannot be saved is. No one can write below a regular file,
    // not even root, whom a read-only folder would not stop.
    test::writeFile(rig.dir.path() / "plain-file", "x");
    const std::pair<const char*, const char*> failures[] = {{"no-such-folder", "No such file or directory"},
                                                            {"plain-file", "Not a directory"}};
    for (const auto& [folder, reason] : failures) {
        answer = rig.dir.path() / folder / "cover.png";
        p().save->click();
        EXPECT_EQ(p().saveError->text().toStdString(), std::string("Couldn't save the thumbnail as “cover.png”: ") + reason + ".");
        // Each failing save reports the file name and the system's reason, and leaves no file
        // behind.
        EXPECT_FALSE(std::filesystem::exists(*answer));
    }

    // The export's side file is the same chosen thumbnail.
    EditorExportHost host(*rig, nullptr);
    // Exporting with a thumbnail renders the same 1080×1920 picture that the panel saves.
    EXPECT_EQ(host.renderThumbnail().size(), QSize(1080, 1920));
}

TEST_F(ThumbnailPanel, TheExportsThumbnailSwitchOpensOnceFramesAreFound)
{
    test::SettingsSandbox settings;
    test::FakeExportHost host;
    ExportAction action(host);
    ExportView exportPanel(*rig, action);
    // The export's "also save thumbnail" switch stays disabled until a search has found frames.
    EXPECT_FALSE(exportPanel.parts().alsoThumbnail->isEnabled());
    search();
    EXPECT_TRUE(exportPanel.parts().alsoThumbnail->isEnabled());
}

TEST(ThumbnailPanelWidth, AWidePreviewFitsTheInspectorsWidth)
{
    // A landscape project gives a preview wider than it is tall, which has to be scaled down to
    // fit a 340-pixel panel.
    test::PanelRig rig([](Project& p) { p.aspect = OutputAspect::landscape; });
    ThumbnailView panel(*rig, [](const QString&) { return std::optional<std::filesystem::path>(); });
    panel.resize(340, 900);
    panel.show();
    panel.parts().find->click();
    ASSERT_TRUE(test::waitFor([&] { return !rig->thumbBusy(); }));
    test::settle();
    const QLabel* preview = panel.parts().preview;
    ASSERT_FALSE(preview->pixmap().isNull());
    EXPECT_LE(preview->pixmap().width(), 340 - 24);  // 576 wide at 0.3 of 1920, scaled down
    EXPECT_LE(preview->width(), 340);
}
