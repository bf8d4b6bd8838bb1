#include "TextFitWalk.h"

#include "editor/EditorModel.h"
#include "support/Waits.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/PreviewPanel.h"
#include "ui/theme/TextFitting.h"
#include "ui/timeline/TimelinePanel.h"

#include <gtest/gtest.h>

#include <future>

namespace vt {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// What the pill's label shows: on one line, the whole activity or its
// start shortened with an ellipsis, and then always the whole percent.
void expectOneLinePill(ui::PreviewPanel& preview, const QString& percent)
{
    QWidget* pill = preview.pill();
    const QLabel* label = preview.pillLabel();
    const QFontMetrics metrics = label->fontMetrics();
    const QString whole = pill->accessibleName();
    const QString shown = label->text();
    SCOPED_TRACE("pill shows \"" + shown.toStdString() + "\" of \"" + whole.toStdString() + "\"");
    EXPECT_LT(pill->height(), 2 * metrics.lineSpacing()) << "one line and its padding, not two lines";
    EXPECT_TRUE(shown.endsWith(percent)) << "the percent stays whole";
    if (shown != whole) {
        const QString start = shown.left(shown.indexOf(kEllipsis));
        EXPECT_TRUE(shown.contains(kEllipsis) && whole.startsWith(start)) << "shortened from its end, before the percent";
    }
    EXPECT_LE(metrics.horizontalAdvance(shown), label->width());
    EXPECT_TRUE(pill->parentWidget()->rect().contains(pill->geometry())) << "the pill keeps inside the picture";
}

// The header's four buttons draw their whole titles; the summary beside
// them is shortened rather than they.
void expectHeaderTitles(QWidget& window, TimelinePanel& panel)
{
    QStringList titles;
    for (const test::DrawnText& drawn : test::drawnTexts(window))
        for (PaletteChip* chip : panel.toolbarChips())
            if (drawn.widget == chip) titles << drawn.text;
    EXPECT_EQ(titles.join(QStringLiteral(", ")).toStdString(), "Video, Audio, Match Cut, Effects");
    ElidedLabel* summary = nullptr;
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (auto* elided = dynamic_cast<ElidedLabel*>(label); elided && elided->fullText() == panel.stats()) summary = elided;
    ASSERT_TRUE(summary);
    SCOPED_TRACE("summary shows \"" + summary->text().toStdString() + "\" of \"" + summary->fullText().toStdString() + "\"");
    EXPECT_LT(summary->mapTo(&panel, QPoint(summary->width(), 0)).x(), panel.toolbarChips().front()->mapTo(&panel, QPoint()).x());
    if (summary->text() != summary->fullText()) {
        EXPECT_TRUE(summary->text().endsWith(kEllipsis));
    }
}

// While a clip added to the timeline is transcribed (the engine held at
// 93 %), the window's preview names the work in a pill of one line over the
// speaker, and the timeline's header keeps its buttons' titles.
TEST(TextFit, ANewClipsTranscriptionKeepsThePillToOneLine)
{
    for (const char* appearance : {"light", "dark"}) {
        SCOPED_TRACE(std::string(appearance) + " at " + scaleName() + "%");
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        AppModel::Services services = heldDownload();
        services.speech = Walk::heldTranscription(released);
        Walk w(appearance, std::move(services));
        const Project project = w.project();
        w.app->finishOnboarding();
        ui::EditorView* editor = w.openEditor(project);
        ASSERT_TRUE(editor);
        EditorModel& model = editor->model();
        model.setTranscriptMode(TranscriptMode::timeline);
        model.addClip(test::makeClip(w.home.dir / "bakery.mp4", std::nullopt, 2).string());
        const QString percent = QString::fromUtf8(" \u00b7 93%");
        ASSERT_TRUE(test::waitFor([&] { return editor->preview()->pill()->accessibleName().endsWith(percent) && editor->preview()->pill()->isVisible(); }));
        w.look("new clip transcribing");
        expectOneLinePill(*editor->preview(), percent);
        auto* panel = editor->findChild<TimelinePanel*>();
        ASSERT_TRUE(panel);
        expectHeaderTitles(*w.window, *panel);
        for (const auto& [screen, misfits] : w.found) EXPECT_TRUE(misfits.isEmpty()) << screen << ":\n  " << misfits.join("\n  ").toStdString();
        release.set_value();
        ASSERT_TRUE(test::waitFor([&] { return model.clipJobs().empty(); }));
    }
}

}  // namespace
}  // namespace vt
