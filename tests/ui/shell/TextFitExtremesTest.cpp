#include "TextFitWalk.h"

#include "editor/EditorModel.h"
#include "support/Waits.h"
#include "ui/editor/EditorUiRig.h"
#include "ui/editor/EditorView.h"
#include "ui/home/HomeView.h"
#include "ui/inspector/NumberField.h"
#include "ui/shorts/ScoreBadge.h"
#include "ui/theme/Theme.h"
#include "ui/timeline/TimelineBars.h"
#include "ui/timeline/TimelinePanel.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>

#include <future>

namespace vt {
namespace {

// The names a user gives a sound and the clips of a video.
const char* const kSoundName = "Lo-fi morning coffee beats for the background of every vlog";
const char* const kClipNames[] = {"Walking to the bakery before sunrise with the new camera",
                                  "Back home making the first pour-over of the morning"};

// The texts of the screens at the values that make them widest: the
// selected sound's level at both ends of its range and at the usual
// background music level, the words' size at its largest and smallest,
// the clips' long names, and the home list's longest length and date.
// (The walk of every screen shows them at their usual values.)

// The number fields whose value does not show whole in the room the field
// leaves its text (text fields scroll what is longer, which the text check
// lets pass): across, and the ink of its line, centred as the field centres it.
QStringList fieldMisfits()
{
    QStringList out;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (ui::NumberField* field : top->findChildren<ui::NumberField*>()) {
            if (!field->isVisible()) continue;
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            const QFontMetrics m = field->fontMetrics();
            const int baseline = room.top() + (room.height() - m.height() + 1) / 2 + m.ascent();
            const QRect ink = m.tightBoundingRect(field->text()).translated(0, baseline);
            if (m.horizontalAdvance(field->text()) > room.width() - 2 * 2 || ink.top() < room.top() || ink.bottom() > room.bottom())
                out << QStringLiteral("\"%1\" (%2 field): needs %3 × %4, has %5 × %6")
                           .arg(field->text(), field->accessibleName())
                           .arg(m.horizontalAdvance(field->text())).arg(ink.height())
                           .arg(room.width() - 2 * 2).arg(room.height());
        }
    return out;
}

// Looks at the screen in the window as it opened, and at its number fields.
void look(Walk& w, const std::string& screen)
{
    w.look(screen);
    w.found[screen] << fieldMisfits();
}

void walkSoundLevels(Walk& w, EditorModel& model)
{
    SoundClip sound;
    sound.name = kSoundName;
    sound.duration = 2;
    sound.fileDuration = 2;
    model.updateProject([&](Project& p) { p.sounds = std::vector{sound}; });
    model.timelineItemsChanged();
    model.setTranscriptMode(TranscriptMode::timeline);
    model.selectTimelineItem(TimelineItem{TimelineItem::Kind::sound, sound.id});
    // -39.9 dB is the lowest level that still reads as a number.
    for (double db : {-13.0, -39.9, -40.0, 6.0}) {
        SoundBar::setLevel(model, sound.id, db);
        look(w, "sound at " + SoundBar::levelText(db).toStdString());
    }
    model.selectTimelineItem(std::nullopt);
    // With the timeline open the picture is narrow: with large text the
    // activity's words are wider than the pill's room.
    model.setStabilizeProgress(0.42);
    look(w, "activity over the timeline");
    model.setStabilizeProgress(std::nullopt);
    model.setTranscriptMode(TranscriptMode::transcription);
}

void walkWordSizes(Walk& w, EditorModel& model)
{
    std::set<Uuid> all;
    for (const Word& word : model.transcript()) all.insert(word.id);
    model.setSelection(all);
    for (double scale : {4.0, 0.4, 1.0}) {
        model.updateLook(all, false, [scale](WordLook& look) { look.scale = scale; });
        look(w, "words at " + std::to_string(int(std::lround(scale * 100))) + " percent");
    }
    model.setSelection({});
}

void walkClips(Walk& w)
{
    w.app->closeEditor();
    Project project;
    project.name = "Two clips";
    project.clips.emplace();
    for (const char* name : kClipNames) {
        VideoClip clip;
        clip.name = name;
        clip.path = test::makeClip(w.home.dir / (std::string(name).substr(0, 12) + ".mp4"), std::nullopt, 2).string();
        clip.duration = 2;
        project.clips->push_back(clip);
    }
    project.videoPath = project.clips->front().path;
    project.sourceDuration = 4;
    ProjectStore::save(project);
    ui::EditorView* editor = w.openEditor(project);
    ASSERT_TRUE(editor);
    EditorModel& model = editor->model();
    model.setTranscriptMode(TranscriptMode::timeline);
    const TimelineItem clip{TimelineItem::Kind::clip, project.clips->front().id};
    model.selectTimelineItem(clip);
    // The clip's inspector shows its volume at each end of its range.
    for (const double db : {12.0, -40.0}) {
        model.updateAdjust(clip, [db](ItemAdjust& adjust) { adjust.volume = db; });
        look(w, "clip selected at " + std::to_string(int(db)) + " dB");
    }
    w.app->closeEditor();
}

// The home list with a project ten hours long, of many clips, last changed
// nearly a year ago.
void walkHomeList(Walk& w)
{
    Project project;
    project.name = "A long year of weekly talks";
    project.clips.emplace();
    for (int i = 0; i < 12; ++i) {
        VideoClip clip;
        clip.name = "talk " + std::to_string(i);
        clip.path = (w.home.dir / ("talk" + std::to_string(i) + ".mp4")).string();
        clip.duration = 3000;
        project.clips->push_back(clip);
    }
    project.videoPath = project.clips->front().path;
    project.sourceDuration = 36000;
    project.createdAt = project.updatedAt = std::chrono::system_clock::now() - std::chrono::hours(24 * 359);
    ProjectStore::save(project);
    w.app->enterProjects();
    HomeView* home = w.root().homeView();
    ASSERT_TRUE(home);
    home->setShowsList(true);
    look(w, "home list");
    home->setShowsList(false);
}

TEST(TextFit, ChangingValuesShowWholeAtTheirWidest)
{
    for (const char* appearance : {"light", "dark"}) {
        SCOPED_TRACE(std::string(appearance) + " at " + scaleName() + "%");
        Walk w(appearance);
        const Project project = w.project();
        w.app->finishOnboarding();
        walkHomeList(w);
        ui::EditorView* editor = w.openEditor(project);
        ASSERT_TRUE(editor);
        walkSoundLevels(w, editor->model());
        walkWordSizes(w, editor->model());
        walkClips(w);
        for (const auto& [screen, misfits] : w.found) EXPECT_TRUE(misfits.isEmpty()) << screen << ":\n  " << misfits.join("\n  ").toStdString();
    }
}

// A clip added to the timeline shows how far its transcription has come,
// on its box and in the bar under the lanes, whole while the engine works.
TEST(TextFit, AClipsTranscriptionShowsWholeOnItsBox)
{
    for (const char* appearance : {"light", "dark"}) {
        SCOPED_TRACE(std::string(appearance) + " at " + scaleName() + "%");
        Appearances::apply(appearance);
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        test::EditorUiRig ui(test::sampleProject(12), Walk::heldTranscription(released));
        EditorModel& editor = ui.editor();
        const std::string added = "/media/Walking to the bakery before sunrise.mov";
        // Long beside the project's own few seconds: its box has room for the job.
        SourceVideoInfo info;
        info.duration = 60;
        ui.rig.media->videos[added] = info;
        TimelinePanel panel(editor, [] {});
        panel.resize(900, 420);
        panel.show();
        editor.addClip(added);
        const QString job = QString::fromUtf8("Transcribing on-device \u00b7 93%");
        ASSERT_TRUE(test::waitFor([&] { return !editor.clipJobs().empty() && QString::fromStdString(editor.clipJobs().begin()->second) == job; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const QStringList misfits = test::textMisfits(kMayElide);
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join("\n").toStdString();
        const auto drawn = test::drawnTexts(panel);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const test::DrawnText& t) {
            return t.text == job && t.widget && QLatin1String(t.widget->metaObject()->className()) == QLatin1String("vt::TimelineTracks");
        })) << "the clip's box shows its job whole";
        if (const char* shots = std::getenv("VT_TEXT_FIT_SHOTS"))
            panel.grab().save(QString::fromStdString(std::string(shots) + "-clip-job-" + appearance + "-" + scaleName() + ".png"));
        release.set_value();
        ASSERT_TRUE(test::waitFor([&] { return editor.clipJobs().empty(); }));
    }
}

// A Short's top score, 100, shows whole inside its gauge's ring.
TEST(TextFit, AShortsTopScoreShowsWholeInItsRing)
{
    ui::ScoreBadge badge(100);
    badge.show();
    QCoreApplication::processEvents();
    const QStringList misfits = test::textMisfits();
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join("\n").toStdString();
    for (const test::DrawnText& drawn : test::drawnTexts(badge))
        EXPECT_LE(drawn.ink.width(), badge.width() - 2 * 4) << "the ring's stroke is 4 in from each side";
}

}  // namespace
}  // namespace vt
