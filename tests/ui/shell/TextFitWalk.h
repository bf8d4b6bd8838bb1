#pragma once
// The text-fit walk's window and how it looks at a screen: the real main
// window over a throw-away home, in one appearance, noting each screen's
// texts that do not fit (and saving a shot of it with VT_TEXT_FIT_SHOTS).

#include "TextFit.h"

#include "app/AppSettings.h"
#include "app/AppTestSupport.h"
#include "captions/presets/StylePresets.h"
#include "model/ProjectStore.h"
#include "speech/Transcriber.h"
#include "support/TimedWords.h"
#include "support/Waits.h"
#include "ui/editor/EditorView.h"
#include "ui/inspector/ColorGroup.h"
#include "ui/inspector/DragTile.h"
#include "ui/editor/IconRail.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/timeline/PaletteChip.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace vt {
namespace {

using test::IsolatedHome;

// A speech-model download that never ends until the model goes away, so an
// import waits on its second step for as long as the test looks at it.
AppModel::Services heldDownload()
{
    AppModel::Services services;
    services.downloadModel = [](const std::function<void(double)>& progress, const CancelToken& cancel) {
        progress(0.427);
        while (!cancel.isCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    return services;
}

// The font scale the process runs at (the test runs once at the desktop's
// usual 96 dpi and once with text made half again as large).
int fontScalePercent() { return int(std::lround(QWidget().logicalDpiY() * 100.0 / 96)); }

// How the desktop scales the window, for the reports and the shots' names:
// "100", "150" where only the text is larger, "150-scaled" where the
// desktop scales the whole window as it does a 150 % screen.
std::string scaleName()
{
    const double ratio = qApp->devicePixelRatio();
    const int percent = int(std::lround(fontScalePercent() * ratio));
    return std::to_string(percent) + (ratio > 1 ? "-scaled" : "");
}

// The long names a user gives things.
const char* const kProjectName = "Morning routine vlog with the new camera rig and a long title";
const char* const kExportName = "morning-routine-vlog-with-the-new-camera-rig-final-cut-captioned-for-every-feed.mp4";
const char* const kHookText = "The one morning habit that changed how I start every single day";

// The built-in look with the longest name: the Customize header must show
// it with the "Edited" badge.
const CaptionStyle& longestNamedLook()
{
    const auto& all = StylePresets::all();
    return *std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name.size() < b.name.size(); });
}

// The places that may shorten a text with an ellipsis (by class or object
// name), each because what it shows is a name the user chose or a file name
// of any length, each on one line: a project's card and row on the home
// screen, a form menu's value, a look's card, an inspector row's value (the
// Included rows, the hook text), the caption writing's name, the exported
// file's name and a selected timeline item's name (in the bar under the
// timeline and atop its inspector); the safe zones' labels, whose zones
// follow the picture's size; the timeline's texts, each kept to the seconds
// its box spans; the activity pill's text, kept to the picture's width;
// and the timeline's summary, which gives way to the toolbar's titles.
const QStringList kMayElide{"vt::ProjectCard",       "vt::ProjectRow",           "vt::FormChooser",   "vt::ui::StyleCard",
                            "vt::ui::InspectorRow",  "captionWritingName",       "exportedFileName",  "itemName",
                            "vt::ui::SafeAreaOverlay", "vt::TimelineTracks",     "activityPill",
                            "timelineSummary"};

struct Walk {
    IsolatedHome home;
    std::string appearance;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<MainWindow> window;
    std::map<std::string, QStringList> found;  // screen → texts that do not fit

    explicit Walk(std::string look, AppModel::Services services = heldDownload()) : appearance(std::move(look))
    {
        AppSettings::set(AppSettings::appearanceKey, QString::fromStdString(appearance));
        AppSettings::set("editorTipsSeen", true);  // the walk shows them on its own
        app = std::make_unique<AppModel>(std::move(services));
        window = std::make_unique<MainWindow>(*app);
        window->rootView()->setReduceMotion(true);
        window->show();
    }
    RootView& root() { return *window->rootView(); }

    // A clip's transcription held at 93 % until `released` is ready, so a
    // test can look at the screens that show it at work.
    static SpeechEngine heldTranscription(std::shared_future<void> released)
    {
        return [released](const std::string&, const std::string&, double,
                          const std::function<void(const std::string&, double)>& progress, const CancelToken&) {
            progress(std::string(Transcriber::transcribingStage), 0.935);
            released.wait();
            return std::vector<Word>{};
        };
    }

    // Opens `project` and waits for its picture: the editor, or null when
    // either does not come.
    ui::EditorView* openEditor(const Project& project)
    {
        app->open(project);
        ui::EditorView* editor = root().editorScreen();
        return editor && test::waitFor([&] { return editor->model().source().has_value(); }) ? editor : nullptr;
    }

    Project project()
    {
        Project project;
        project.name = kProjectName;
        project.videoPath = test::makeClip(home.dir / "talk.mp4", std::nullopt, 4).string();
        project.sourceDuration = 4;
        project.style = longestNamedLook();
        project.baseStyleID = project.style.id;
        project.hookOverlay = HookOverlay{kHookText, 3};
        double t = 0.2;
        for (const char* text : {"Coffee", "um", "at", "home", "is", "the", "best"}) {
            project.words.push_back(test::timedWord(text, t, t + 0.3));
            t += 0.5;
        }
        ProjectStore::save(project);
        return project;
    }

    // Lets pending layouts and repaints run, then notes what does not fit.
    void look(const std::string& screen)
    {
        for (int i = 0; i < 3; ++i) {
            // A replaced panel goes at the next turn of the event loop, before it is ever seen.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        found[screen] = test::textMisfits(kMayElide);
        found[screen] << timelineUnderScrollBar() << unevenTileNames();
        if (const char* shots = std::getenv("VT_TEXT_FIT_SHOTS")) save(shots, screen);
    }

    // The timeline may scroll sideways when zoomed in, so the walk lets its
    // text run out of view; at its usual zoom it fits beside the rows'
    // scroll bar, and no text on it, the last ruler mark included, lies
    // under the bar.
    QStringList timelineUnderScrollBar()
    {
        QStringList out;
        for (const test::DrawnText& drawn : test::drawnTexts(*window)) {
            if (!drawn.widget || QLatin1String(drawn.widget->metaObject()->className()) != QLatin1String("vt::TimelineTracks") ||
                drawn.local.isNull())
                continue;
            ++timelineTexts;
            const QRect shown = drawn.widget->visibleRegion().boundingRect();
            if (drawn.local.right() > shown.right() + 1)
                out << QStringLiteral("\"%1\" on the timeline ends at x %2, only up to %3 shows")
                           .arg(drawn.text).arg(drawn.local.right(), 0, 'f', 0).arg(shown.right());
        }
        return out;
    }
    int timelineTexts = 0;

    // Tiles side by side set their names at one size: the colour looks'
    // cards, the effects' tiles, the rail's tabs and the palette's chips. A
    // name shrunk to fit its tile reads as less than its neighbours.
    static bool isTile(const QWidget* w)
    {
        return dynamic_cast<const ui::LookCard*>(w) || dynamic_cast<const ui::DragTile*>(w) || dynamic_cast<const ui::RailItem*>(w) ||
               dynamic_cast<const PaletteChip*>(w);
    }
    // A name has letters; a tile's symbol or placeholder has none.
    static bool isName(const QString& text) { return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }); }
    QStringList unevenTileNames()
    {
        std::map<QWidget*, std::map<double, QStringList>> rows;  // the tiles' parent → size → names
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowType() == Qt::ToolTip) continue;
            for (const test::DrawnText& drawn : test::drawnTexts(*top))
                if (drawn.widget && isTile(drawn.widget) && isName(drawn.text))
                    rows[drawn.widget->parentWidget()][drawn.font.pointSizeF()] << drawn.text;
        }
        QStringList out;
        for (const auto& [parent, sizes] : rows) {
            if (sizes.size() < 2) continue;
            QStringList parts;
            for (const auto& [size, names] : sizes) parts << QStringLiteral("%1 pt: %2").arg(size).arg(names.join(QStringLiteral(", ")));
            out << QStringLiteral("tiles side by side set their names at different sizes: ") + parts.join(QStringLiteral("; "));
        }
        return out;
    }

    // With VT_TEXT_FIT_SHOTS=<prefix>, every window of each screen is saved as
    // <prefix>-<screen>-<appearance>-<scale>.png for a person to look at
    // (the scale as scaleName gives it).
    void save(const std::string& prefix, std::string screen)
    {
        std::replace(screen.begin(), screen.end(), ' ', '-');
        QTest::qWait(800);  // entrances have played
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowType() == Qt::ToolTip) continue;
            const std::string part = top == window.get() ? "" : "-" + std::to_string(++n);
            top->grab().save(QString::fromStdString(prefix + "-" + screen + part + "-" + appearance + "-" + scaleName() + ".png"));
        }
    }
};

}  // namespace
}  // namespace vt
