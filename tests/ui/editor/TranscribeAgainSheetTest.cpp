// The transcribe-again sheet: what it preselects, what it reports of the
// language it heard, and the way from the dock's menu through the sheet to
// the running action, its cover and its alert.

#include "EditorUiRig.h"

#include "app/AppModel.h"
#include "ui/editor/ScriptPicker.h"
#include "ui/editor/TranscribeAgainSheet.h"
#include "ui/editor/TranscriptDock.h"
#include "ui/editor/TranscriptDockHeader.h"
#include "platform/HandedOver.h"
#include "support/HeldJob.h"
#include "support/StandInModel.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"
#include "support/TinyWhisperModel.h"
#include "support/Waits.h"
#include "export/SettingsSandbox.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

using namespace vt;
using namespace vt::ui;

namespace {

// Builds a sheet machine with two recognizer locales, "en" as the Whisper language and a detector
// that ignores both the path and the cancel token. The detector returns the given `heard`, so each
// test sets whether a model is installed and what listening answers.
TranscribeAgainSheet::Machine machine(bool installed, std::optional<HeardLanguage> heard = std::nullopt)
{
    TranscribeAgainSheet::Machine m;
    m.locales = {"en_US", "de_DE"};
    m.whisperLanguageID = "en";
    m.whisperInstalled = installed;
    // `heard` is captured by value, so every call gives the same answer. With the default nullopt,
    // listening ends without a language.
    m.detect = [heard](const std::string&, const CancelToken&) { return heard; };
    return m;
}

// Each case pairs a detection and whether the sheet picked its language with the exact line shown.
// "ur" is reported as Hindi, and a second candidate at 0.10 turns the line into "mixed with"
// without a percentage. An empty candidate list still gives the percentage, and the unknown code
// "zz" is shown as it stands.
TEST(TranscribeAgainSheet, HeardLines)
{
    const struct {
        HeardLanguage heard;
        bool picked;
        const char* want;
    } cases[] = {
        {{"hi", 0.87, {{"hi", 0.87}}}, true, "Heard Hindi (87% sure): picked for you."},
        {{"en", 0.98, {{"en", 0.98}}}, false, "Heard English (98% sure)."},
        {{"ur", 0.9, {{"ur", 0.9}}}, false, "Heard Hindi (90% sure)."},
        {{"en", 0.8, {{"en", 0.8}, {"hi", 0.10}, {"ur", 0.06}}}, true, "Heard English mixed with Hindi: picked for you."},
        {{"en", 0.8, {}}, false, "Heard English (80% sure)."},
        {{"zz", 0.5, {{"zz", 0.5}}}, false, "Heard zz (50% sure)."},
    };
    // Streaming the wanted text names the failing case, since this loop has no SCOPED_TRACE.
    for (const auto& c : cases) EXPECT_EQ(TranscribeAgainSheet::heardLine(c.heard, c.picked), c.want) << c.want;
}

// Hearing the language reads the whole video's sound and runs the speech
// model on it: a long job. Under a quota of one core, a frame read the editor
// asks for meanwhile still comes back while the listening is held.
TEST(TranscribeAgainSheet, ListensBesideTheEditorsShortLoadsOnOneCore)
{
    test::EditorUiRig rig;
    const test::SharedPoolKept kept;
    // Both guards live to the end of the test, so the one-core quota covers the listening and the
    // frame read alike.
    const test::CoreQuota quota(1);
    std::promise<void> release;
    auto listened = std::make_shared<std::atomic<bool>>(false);
    TranscribeAgainSheet::Machine held = machine(true);
    // The gate is a shared future so the copied lambda can wait on it. `listened` is a shared
    // atomic because the detector writes it while waitFor polls it from the test. The lambda
    // returns nullopt, so nothing is heard once it is let go.
    held.detect = [gate = release.get_future().share(), listened](const std::string&, const CancelToken&) -> std::optional<HeardLanguage> {
        *listened = true;
        gate.wait();
        return std::nullopt;
    };
    TranscribeAgainSheet sheet(rig.editor(), held);
    // Waits until the detector is really blocked inside detect, so the frame read below is asked
    // for while the listening holds its job.
    ASSERT_TRUE(test::waitFor([&] { return listened->load(); }));

    std::optional<std::vector<Filmstrip::Frame>> frames;
    rig.editor().framesAtSource({0.5}, 24, [&](std::vector<Filmstrip::Frame> read) { frames = std::move(read); });
    // The outcome is kept in `read` rather than asserted, so the gate is always opened first. A
    // failed ASSERT here would leave detect waiting on the gate forever.
    const bool read = test::waitFor([&] { return frames.has_value(); });
    release.set_value();
    EXPECT_TRUE(read) << "the frame read waited for the listening";
    // Waiting for the listening to finish keeps the sheet alive until its job has returned.
    ASSERT_TRUE(test::waitFor([&] { return !sheet.listening(); }));
}

// The listening stops where it is once nothing can take its answer: the
// sheet closed or gone, or the editor closed (as when quitting, which would
// otherwise wait for it).
TEST(TranscribeAgainSheet, TheListeningStopsWhenTheSheetOrTheEditorCloses)
{
    // Three ways the answer can lose its taker; each case gets its own rig, sheet and held job.
    enum class Closing { sheetClosed, sheetGone, editorClosed };
    const struct {
        const char* what;
        Closing closing;
    } cases[] = {
        {"the sheet closed", Closing::sheetClosed},
        {"the sheet gone", Closing::sheetGone},
        {"the editor closed", Closing::editorClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::EditorUiRig rig;
        auto held = std::make_shared<test::HeldJob>();
        TranscribeAgainSheet::Machine m = machine(true, HeardLanguage{"de", 0.9, {{"de", 0.9}}});
        // The machine's own detect is called once to capture the "de" at 0.9 answer. It is then
        // replaced by one that runs inside the held job, checks the cancel token there and
        // otherwise returns that answer.
        m.detect = [held, heard = *m.detect("", CancelToken())](const std::string&, const CancelToken& cancel) {
            // The cancel check runs inside the held job, so a close that cancels the token can end
            // the job before letGo is ever called.
            held->run([&] { cancel.throwIfCancelled(); });
            return std::optional(heard);
        };
        // QPointer turns null if the sheet is deleted, which the "sheet gone" case does by hand;
        // the later check relies on that.
        QPointer<TranscribeAgainSheet> sheet = new TranscribeAgainSheet(rig.editor(), m);
        // The close must happen while the job is running, or the test would not show that closing
        // stops it.
        ASSERT_TRUE(held->waitRunning());

        if (c.closing == Closing::sheetClosed) sheet->reject();
        if (c.closing == Closing::sheetGone) delete sheet.data();
        if (c.closing == Closing::editorClosed) rig.editor().teardown();
        // This wait comes before letGo, so only a cancellation caused by the close can make it
        // pass.
        EXPECT_TRUE(held->waitEnded()) << "the listening ran on after " << c.what;
        // Letting go and waiting again covers the failing path, so a job still held does not
        // outlive this iteration's rig.
        held->letGo();
        ASSERT_TRUE(held->waitEnded());
        // Drains the long-job pool so no detection from this case runs into the next one.
        EXPECT_TRUE(longJobPool().waitForDone(test::kHangCapMs));
        QCoreApplication::processEvents();  // what it sent back, if anything
        // Only the "sheet closed" and "editor closed" cases leave a sheet. It must not have taken
        // an answer from a job that was cancelled.
        if (sheet) {
            EXPECT_FALSE(sheet->heard()) << "a stopped listening heard a language";
            delete sheet.data();
        }
    }
}

// The program's own listening stops on the same signal: it reads no sound,
// runs no model and says why it ended.
TEST(TranscribeAgainSheet, TheProgramsListeningTakesTheSheetsStop)
{
    test::SettingsSandbox settings;
    test::TempDir data, tmp;
    // XDG_DATA_HOME points at a temporary directory so the model installed below is the one the
    // real machine finds.
    test::ScopedEnv dataHome{"XDG_DATA_HOME", data.path().string()};
    const auto tiny = data.path() / "tiny.bin", video = data.path() / "spoken.mp4";
    test::writeTinyWhisperModel(tiny);
    const test::StandInModel model(tiny);
    model.install();
    const auto speech = test::spokenWords(data, "speech", "hello world, this is a test of listening");
    // A gray picture muxed with spoken words and cut to the shorter stream gives the video real
    // sound for detect to read.
    test::makeMedia(video, "-f lavfi -i color=gray:s=96x64:r=10 -i " + test::shellQuote(speech.string()) +
                               " -shortest -c:v libx264 -c:a aac");
    // The real machine, not the helper above. Its whisperInstalled must see the model just
    // installed, or the rest proves nothing.
    const TranscribeAgainSheet::Machine m = TranscribeAgainSheet::machine(nullptr);
    ASSERT_TRUE(m.whisperInstalled);
    // TMPDIR is set only after the media were made in `data`, so the emptiness check below sees
    // only what detect itself writes.
    const test::ScopedEnv tmpdir{"TMPDIR", tmp.path().string()};
    const CancelToken stop;
    // The token is cancelled before the call, so detect must throw CancellationError before
    // reading sound or running the model.
    stop.cancel();
    EXPECT_THROW(m.detect(video.string(), stop), CancellationError);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the stopped listening left its sound behind";
}

// The project's localeID picks the engine and language. The "whisper:" prefix selects Whisper,
// with the rest as its language, and any other value selects the recognizer locale.
TEST(TranscribeAgainSheet, PreselectsWhatTheProjectWasMadeWith)
{
    test::EditorUiRig rig;
    EditorModel& e = rig.editor();

    // Made with Whisper in Hinglish, no model here: Whisper stays, no listening.
    e.updateProject([](Project& p) { p.localeID = "whisper:hinglish"; });
    {
        // Without a model there is no listening, so the heard row stays hidden. The download note
        // shows because Whisper is the engine, and the recognizer locale falls back to "en_US".
        TranscribeAgainSheet sheet(e, machine(false));
        EXPECT_EQ(sheet.engine(), TranscriptionEngine::whisper);
        EXPECT_EQ(sheet.whisperLanguageID(), "hinglish");
        EXPECT_EQ(sheet.appleLocaleID(), "en_US");
        EXPECT_EQ(sheet.languagePicker()->currentData().toString(), "hinglish");
        EXPECT_FALSE(sheet.heardRow()->isVisibleTo(&sheet));
        EXPECT_TRUE(sheet.downloadNote()->isVisibleTo(&sheet));
    }
    // Made with the recognizer in French, which this machine lacks.
    e.updateProject([](Project& p) { p.localeID = "fr_FR"; });
    {
        TranscribeAgainSheet sheet(e, machine(false));
        EXPECT_EQ(sheet.engine(), TranscriptionEngine::apple);
        QComboBox* picker = sheet.languagePicker();
        // "fr_FR" is not among the machine's locales {"en_US", "de_DE"}, so it is appended as a
        // third item and selected.
        ASSERT_EQ(picker->count(), 3);
        EXPECT_EQ(picker->itemData(2).toString(), "fr_FR");  // shown as an extra last item
        EXPECT_EQ(picker->currentIndex(), 2);
        EXPECT_FALSE(sheet.downloadNote()->isVisibleTo(&sheet));
        // Switching to Whisper refills the same picker with Whisper languages and selects the
        // machine's "en", not the project's French. The note shows because no model is installed.
        sheet.engineButton(TranscriptionEngine::whisper)->click();
        EXPECT_EQ(sheet.whisperLanguageID(), "en");  // the app's Whisper language
        EXPECT_TRUE(sheet.downloadNote()->isVisibleTo(&sheet));
        EXPECT_EQ(picker->currentData().toString(), "en");
    }
    // With the model: it listens, and the guard's choice replaces the preselection.
    e.updateProject([](Project& p) { p.localeID = "en_US"; });
    {
        // The detector answers "ur" at 0.9, which the heard line names as Hindi. The sheet
        // switches to Whisper, and the picker follows the language it chose.
        TranscribeAgainSheet sheet(e, machine(true, HeardLanguage{"ur", 0.9, {{"ur", 0.9}}}));
        EXPECT_TRUE(sheet.listening());
        // The listening text is already set right after construction, before the detection has
        // answered.
        EXPECT_EQ(sheet.heardLabel()->text(), QString::fromUtf8("Listening to the video\u2026"));
        ASSERT_TRUE(test::waitFor([&] { return !sheet.listening(); }));
        ASSERT_TRUE(sheet.heard());
        EXPECT_TRUE(sheet.heard()->startsWith("Heard Hindi (90% sure)"));
        EXPECT_EQ(sheet.heardLabel()->text(), *sheet.heard());
        EXPECT_EQ(sheet.engine(), TranscriptionEngine::whisper);
        EXPECT_EQ(sheet.languagePicker()->currentData().toString(), QString::fromStdString(sheet.whisperLanguageID()));
    }
    // A detection without an answer leaves the preselection and says nothing.
    {
        // machine(true) with no answer: the detector returns nullopt, so the preselection "en_US"
        // stands and the row stays hidden.
        TranscribeAgainSheet sheet(e, machine(true));
        ASSERT_TRUE(test::waitFor([&] { return !sheet.listening(); }));
        EXPECT_FALSE(sheet.heard());
        EXPECT_FALSE(sheet.heardRow()->isVisibleTo(&sheet));
        EXPECT_EQ(sheet.appleLocaleID(), "en_US");
    }
}

TEST(TranscribeAgainSheet, TheDockMenuOpensItAndItsRunShowsTheCoverThenTheAlert)
{
    test::EditorUiRig rig;
    EditorModel& e = rig.editor();
    e.updateProject([](Project& p) { p.localeID = "en-US"; });
    TranscriptDock dock(e, nullptr);
    dock.resize(700, 300);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock, test::kHangCapMs));
    QMenu* menu = dock.header()->actionsMenu();
    // Emitting aboutToShow by hand lets the header refresh which items are enabled without opening
    // the menu as a popup.
    emit menu->aboutToShow();
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8("Transcribe Again\u2026")) item = a;
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    TranscribeAgainSheet* sheet = dock.transcribeAgainSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->engineButton(TranscriptionEngine::apple)->text(), "Built-in");
    // Picks the built-in engine, whose run is expected to fail on the sample's missing video.
    sheet->engineButton(TranscriptionEngine::apple)->click();
    // While it runs, the cover hides the dock and the item is disabled.
    int covered = 0;
    // Runs each time retranscribing changes but checks only while it is set, not when it clears.
    // The dock is the context object, so the connection goes with the dock.
    QObject::connect(&e, &EditorModel::retranscribingChanged, &dock, [&] {
        if (!e.retranscribing()) return;
        EXPECT_TRUE(dock.retranscribeOverlay()->isVisible());
        EXPECT_EQ(dock.retranscribeOverlay()->geometry(), dock.rect());
        EXPECT_EQ(dock.retranscribeStatus()->text().toStdString(), *e.retranscribing());
        // The menu is refreshed again inside the slot, so the disabled state is checked while the
        // run is still going.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->text() == QString::fromUtf8("Transcribe Again\u2026")) {
                EXPECT_FALSE(a->isEnabled());
            }
        }
        ++covered;
    });
    // The sample project's video does not exist, so the recognizer fails for real.
    sheet->transcribeButton()->click();
    // The error is awaited first and the end of the run second. The cover must be gone only after
    // both, and `covered` proves the slot saw the running state at least once.
    ASSERT_TRUE(test::waitFor([&] { return e.retranscribeError().has_value(); }));
    EXPECT_GE(covered, 1);
    ASSERT_TRUE(test::waitFor([&] { return !e.retranscribing(); }));
    EXPECT_FALSE(dock.retranscribeOverlay()->isVisible());
    ASSERT_TRUE(e.retranscribeError());
    QMessageBox* alert = dock.retranscribeAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Couldn't transcribe again");
    EXPECT_EQ(alert->informativeText().toStdString(), *e.retranscribeError());
    alert->reject();
    // Rejecting the alert clears the model's error, so a later error gets a new alert.
    EXPECT_FALSE(e.retranscribeError());  // dismissing clears the message
    // A library's own account of a failure goes in the alert's details.
    e.setRetranscribeError(std::string("The speech model could not be downloaded."), "The download failed: Connection reset.");
    ASSERT_TRUE(test::waitFor([&] { return dock.retranscribeAlert() && dock.retranscribeAlert()->isVisible(); }));
    EXPECT_EQ(dock.retranscribeAlert()->detailedText(), "The download failed: Connection reset.");
    dock.retranscribeAlert()->reject();
    EXPECT_TRUE(e.retranscribeErrorDetail().empty());  // cleared with its message
}

// Opened before the recognizer's locales are known, the sheet offers them
// once they arrive, as it does when they came first.
TEST(TranscribeAgainSheet, OffersTheLocalesWhicheverComesFirstTheSheetOrTheList)
{
    const std::vector<std::string> supported{"en_US", "de_DE", "fr_FR"};
    for (const bool sheetFirst : {true, false}) {
        SCOPED_TRACE(sheetFirst ? "sheet first" : "list first");
        test::EditorUiRig rig;
        EditorModel& e = rig.editor();
        e.updateProject([](Project& p) { p.localeID = "de_DE"; });
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        AppModel::Services services;
        // The locale list blocks on the gate, so the app has no locales until the test opens it.
        // This lets the test choose whether the sheet or the list comes first.
        services.supportedLocales = [opened, supported] {
            opened.wait();
            return supported;
        };
        AppModel app(services);
        // List first: the gate opens and the app is waited on until its locales are filled in,
        // before any dock exists.
        if (!sheetFirst) {
            gate.set_value();
            ASSERT_TRUE(test::waitFor([&] { return !app.locales().empty(); }));
        }
        TranscriptDock dock(e, &app);
        dock.transcribeAgain();
        TranscribeAgainSheet* sheet = dock.transcribeAgainSheet();
        ASSERT_TRUE(sheet);
        // The built-in engine must be selected, since only its picker shows recognizer locales.
        sheet->engineButton(TranscriptionEngine::apple)->click();
        const auto offered = [&] {
            std::vector<std::string> ids;
            for (int i = 0; i < sheet->languagePicker()->count(); ++i)
                ids.push_back(sheet->languagePicker()->itemData(i).toString().toStdString());
            return ids;
        };
        if (sheetFirst) {
            // Before the list arrives, only the project's own locale "de_DE" is offered.
            EXPECT_EQ(offered(), std::vector<std::string>{"de_DE"});
            gate.set_value();
        }
        // Once the list arrives, the picker holds exactly the supported locales in their given
        // order. The printed list shows what was offered if not.
        EXPECT_TRUE(test::waitFor([&] { return offered() == supported; })) << ::testing::PrintToString(offered());
        // Refilling the picker keeps the project's locale selected.
        EXPECT_EQ(sheet->languagePicker()->currentData().toString(), "de_DE");
        sheet->close();
    }
}

}  // namespace

namespace {

// Joins the texts of every label inside a row with " | ", so a test can search a row's whole text
// at once.
QString rowText(QAbstractButton* row)
{
    QStringList texts;
    for (QLabel* l : row->findChildren<QLabel*>()) texts << l->text();
    return texts.join(" | ");
}

TEST(ScriptPicker, RowsFollowTheCallersChoices)
{
    std::vector<std::string> picks;
    // Current script "hindi" and no Translation given, so no "english" row exists. The callback
    // records each pick.
    ScriptPicker picker("hindi", true, std::nullopt, [&](const std::string& id) { picks.push_back(id); }, true);
    picker.show();
    ASSERT_TRUE(picker.row("hindi") && picker.row("latin"));
    EXPECT_EQ(picker.row("hindi")->accessibleDescription(), "selected");
    EXPECT_TRUE(picker.row("latin")->accessibleDescription().isEmpty());
    EXPECT_FALSE(picker.row("english"));  // no translation offered
    EXPECT_TRUE(picker.footer()->text().startsWith("Only the writing changes."));
    EXPECT_FALSE(picker.nativeNote());
    // Only these three rows carry the approximate-spelling tag; "tamil" has no separator dot at
    // all.
    for (const char* id : {"urdu", "kashmiri", "sindhi"})
        EXPECT_TRUE(rowText(picker.row(id)).contains(QString::fromUtf8(" \u00b7 approximate spelling"))) << id;
    EXPECT_FALSE(rowText(picker.row("tamil")).contains(QString::fromUtf8("\u00b7")));
    // A click on an enabled row calls back with its id once and closes the picker.
    picker.row("tamil")->click();
    EXPECT_EQ(picks, std::vector<std::string>{"tamil"});
    EXPECT_FALSE(picker.isVisible());  // closed after the pick
}

TEST(ScriptPicker, UnavailableChoicesAreDimmedAndCannotBePicked)
{
    std::vector<std::string> picks;
    // The flags are false and a Translation carries a reason. The native grid and the "english"
    // row are shown disabled, and clicks on them record nothing.
    ScriptPicker picker("latin", false, ScriptPicker::Translation{"Translation needs a newer system."},
                        [&](const std::string& id) { picks.push_back(id); }, false);
    picker.show();
    ASSERT_TRUE(picker.nativeNote());
    EXPECT_FALSE(picker.nativeGrid()->isEnabled());
    QTest::mouseClick(picker.row("hindi"), Qt::LeftButton);
    ASSERT_TRUE(picker.row("english"));
    EXPECT_FALSE(picker.row("english")->isEnabled());
    QTest::mouseClick(picker.row("english"), Qt::LeftButton);
    EXPECT_TRUE(picks.empty());
    bool reasonShown = false;
    // The Translation's reason must appear in some label, so the user sees why "english" is
    // dimmed.
    for (QLabel* l : picker.findChildren<QLabel*>()) reasonShown |= l->text().contains("Translation needs a newer system.");
    EXPECT_TRUE(reasonShown);
    EXPECT_TRUE(picker.footer()->text().startsWith("Scripts only change the writing."));
    // The "latin" row stays pickable while the others are disabled.
    picker.row("latin")->click();
    EXPECT_EQ(picks, std::vector<std::string>{"latin"});
}

}  // namespace
