// Why a save failed, as the Thumbnail and Export panels say it: in red that
// small text can be read in, at 4.5:1 at least on the panel behind it, in
// both looks, and the same red in both panels.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "support/TestSupport.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/ThumbnailView.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vt {
namespace {

using test::Shell;

// Clicks `button` and answers its save panel with a file below a regular
// file, where no one can write, not even root.
void failSaving(Shell& shell, QAbstractButton& button, const char* name)
{
    test::writeFile(shell.home.dir / "plain-file", "x");
    test::FileDialogAnswer answer(QString::fromStdString((shell.home.dir / "plain-file" / name).string()));
    button.click();
    ASSERT_TRUE(answer.answered());
    test::settle();
}

// The message's ink as its panel draws it in each look, checked red and
// readable on the panel around it.
std::map<std::string, QRgb> readInk(QLabel& message, const char* shot)
{
    std::map<std::string, QRgb> inks;
    EXPECT_TRUE(message.isVisible());
    EXPECT_FALSE(message.text().isEmpty());
    for (QWidget* up = message.parentWidget(); up; up = up->parentWidget())
        if (auto* panel = qobject_cast<QScrollArea*>(up)) panel->ensureWidgetVisible(&message, 0, 0);
    for (const char* look : {"light", "dark"}) {
        SCOPED_TRACE(look);
        Appearances::apply(look);
        test::settle();
        const test::DrawnColours drawn = test::drawnColours(message);
        const QColor ink(drawn.ink), fill(drawn.fill);
        EXPECT_GE(test::contrast(drawn.fill, drawn.ink), 4.5) << ink.name().toStdString() << " on " << fill.name().toStdString();
        EXPECT_TRUE(ink.hsvHue() <= 12 || ink.hsvHue() >= 348) << "not red: " << ink.name().toStdString();
        EXPECT_GT(ink.hsvSaturationF(), 0.5) << "not red: " << ink.name().toStdString();
        inks[look] = drawn.ink;
        test::shootAs(shot, look);
    }
    Appearances::apply("system");
    return inks;
}

TEST(FailureMessages, ReadInOneRedOnTheirPanelsInBothLooks)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4, InspectorTab::thumbnail);
    QAbstractButton* find = test::shownButton(shell.window, "Find Best Frames");
    ASSERT_TRUE(find);
    find->click();
    ASSERT_TRUE(test::waitFor([&] { return !editor.thumbCandidates().empty() && !editor.thumbBusy(); }));
    test::settle();
    auto* thumbnail = shell.window.findChild<ui::ThumbnailView*>();
    ASSERT_TRUE(thumbnail);
    failSaving(shell, *thumbnail->parts().save, "cover.png");
    const auto thumbnailInk = readInk(*thumbnail->parts().saveError, "thumbnail-save-failed-message");

    editor.setInspectorTab(InspectorTab::exportTab);
    test::settle();
    auto* exportPanel = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(exportPanel);
    QAbstractButton* transcript = test::shownButton(shell.window, "Transcript");
    ASSERT_TRUE(transcript);
    failSaving(shell, *transcript, "Talk.txt");
    const auto exportInk = readInk(*exportPanel->parts().error, "export-save-failed-message");

    for (const char* look : {"light", "dark"})
        EXPECT_LT(test::distance(thumbnailInk.at(look), exportInk.at(look)), 40)
            << look << ": " << QColor(thumbnailInk.at(look)).name().toStdString() << " and "
            << QColor(exportInk.at(look)).name().toStdString();
}

}  // namespace
}  // namespace vt
