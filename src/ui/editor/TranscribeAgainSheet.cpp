/*
 * A dialog for choosing the engine and language of a fresh transcription of the open project.
 * start() takes the first choice from the project's locale ID, in which a "whisper:" prefix marks
 * a Whisper-made project. listen() then runs language detection on the long-job pool under
 * stopListening_ and posts the answer to heardBack, which lets LanguageGuard revise the engine and
 * both language IDs. While start-up checks still run, an answer is held in heardEarly_ until
 * followMachine brings the corrected machine. Every change of state ends in refresh(), which
 * rebuilds the picker and shows or hides the heard row and the download note.
 */
#include "ui/editor/TranscribeAgainSheet.h"

#include "app/AppModel.h"
#include "speech/LanguageGuard.h"
#include "speech/Locales.h"
#include "speech/WhisperLanguage.h"
#include "speech/WhisperTranscriber.h"
#include "ui/editor/BusySpinner.h"
#include "ui/editor/EditorIcons.h"
#include "ui/inspector/InspectorRow.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/PanelCard.h"
#include "ui/inspector/RowDivider.h"
#include "ui/inspector/RowNote.h"
#include "ui/theme/TextFitting.h"
#include "ui/theme/Theme.h"
#include "ui/theme/SegmentedLook.h"
#include "platform/HandedOver.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace vt::ui {

namespace {

// Marks a project made with Whisper; the rest of its locale ID is the Whisper language ID, as
// start() reads it.
constexpr std::string_view whisperPrefix = "whisper:";

// "English (United States)" for "en_US"; the identifier itself when the
// locale data does not know it.
QString localeName(const std::string& id)
{
    const QLocale locale(QString::fromStdString(id));
    // An ID the locale data cannot place comes back as the C locale, so the raw ID is shown
    // instead.
    if (locale.language() == QLocale::C) return QString::fromStdString(id);
    QString name = QLocale::languageToString(locale.language());
    // The territory is added only when the ID has a region, so a bare language code shows just the
    // language's name.
    if (locales::regionCode(id)) name += " (" + QLocale::territoryToString(locale.territory()) + ")";
    return name;
}

}  // namespace

TranscribeAgainSheet::Machine TranscribeAgainSheet::machine(const AppModel* app)
{
    Machine m;
    // Cancellation passes through so the worker can drop out silently; any other failure becomes
    // "nothing heard", which ends the listening without a result.
    m.detect = [](const std::string& path, const CancelToken& cancel) -> std::optional<HeardLanguage> {
        try {
            return WhisperTranscriber::detectLanguage(path, cancel);
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception&) {
            return std::nullopt;  // a detection that fails says nothing
        }
    };
    if (app) {
        m.locales = app->locales();
        m.whisperLanguageID = app->whisperLanguageID();
        m.whisperInstalled = app->whisperInstalled();
        m.checking = app->startupChecksRunning();
    } else {
        m.locales = {"en_US"};
        m.whisperLanguageID = "hinglish";
        m.whisperInstalled = WhisperTranscriber::isModelInstalled();
    }
    return m;
}

QString TranscribeAgainSheet::heardLine(const HeardLanguage& heard, bool picked)
{
    QString line;
    auto share = [&](const char* code) {
        const auto it = heard.all.find(code);
        // A language the detector did not list counts as a share of 0.
        return it == heard.all.end() ? 0.0 : it->second;
    };
    // English whose Hindi and Urdu shares add to at least 0.15 reads as mixed: with hi at 0.10 and
    // ur at 0.06 the sum of 0.16 qualifies.
    if (heard.code == "en" && !heard.all.empty() && share("hi") + share("ur") >= 0.15) {
        line = QStringLiteral("Heard English mixed with Hindi");
    } else {
        // Urdu and Hindi sound alike to the detector; the name given is Hindi's.
        const std::string code = heard.code == "ur" ? "hi" : heard.code;
        const std::string name = locales::englishLanguageName(code).value_or(heard.code);
        // The name falls back to the detector's own code when no English name is known, and the
        // percentage is truncated, so 0.876 reads as 87%.
        line = QStringLiteral("Heard %1 (%2% sure)")
                   .arg(QString::fromStdString(name))
                   .arg(static_cast<int>(heard.probability * 100));
    }
    return line + (picked ? QStringLiteral(": picked for you.") : QStringLiteral("."));
}

TranscribeAgainSheet::TranscribeAgainSheet(EditorModel& editor, Machine machine, QWidget* parent)
    : QDialog(parent), editor_(editor), machine_(std::move(machine))
{
    setWindowTitle(tr("Transcribe Again"));
    // Only the width is fixed; refresh() sets the height to fit.
    setFixedWidth(460);
    setAutoFillBackground(true);
    Appearances::setColor(this, QPalette::Window, Theme::canvas);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(kit::label(tr("Transcribe Again"), 17, QFont::DemiBold, Theme::ink, this));
    auto* subtitle = kit::label(
        tr("Pick the language spoken in the video. Cuts and word edits start over; styles and B-roll stay."), 12,
        QFont::Normal, Theme::secondaryText, this);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    column->addLayout(titles);

    auto* panel = new PanelCard(12, this);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 3, 0, 3);
    rows->setSpacing(0);
    auto* segments = new QWidget(panel);
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    auto* group = new QButtonGroup(segments);
    // engines_ is indexed by each engine's integer value, the same lookup engineButton() uses; a
    // click marks the choice as the user's, so followMachine no longer replaces the engine.
    for (TranscriptionEngine e : {TranscriptionEngine::apple, TranscriptionEngine::whisper}) {
        auto* button = new QToolButton(segments);
        button->setText(QString::fromUtf8(displayName(e).data(), static_cast<int>(displayName(e).size())));
        button->setCheckable(true);
        group->addButton(button);
        segmentRow->addWidget(button);
        engines_[static_cast<int>(e)] = button;
        connect(button, &QToolButton::clicked, this, [this, e] {
            engine_ = e;
            chosen_ = true;
            refresh();
        });
    }
    SegmentedLook::apply(*group, 10);
    segments->setAccessibleName(tr("Engine"));
    rows->addWidget(new InspectorRow(tr("Engine"), {}, segments, panel));
    rows->addWidget(new RowDivider(panel));
    language_ = new QComboBox(panel);
    language_->setFixedWidth(200);
    language_->setAccessibleName(tr("Language"));
    // activated fires only on the user's choice, not when fillLanguages sets the index, and the ID
    // goes to the current engine's own field, so each engine keeps its language when the user
    // switches back and forth.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        const std::string id = language_->itemData(index).toString().toStdString();
        (engine_ == TranscriptionEngine::apple ? appleLocaleID_ : whisperLanguageID_) = id;
        chosen_ = true;
    });
    rows->addWidget(new InspectorRow(tr("Language"), {}, language_, panel));

    // A divider and a line with a spinner or an ear icon; refresh() shows it only while listening
    // or once something was heard.
    heardRow_ = new QWidget(panel);
    auto* heardColumn = new QVBoxLayout(heardRow_);
    heardColumn->setContentsMargins(0, 0, 0, 0);
    heardColumn->setSpacing(0);
    heardColumn->addWidget(new RowDivider(heardRow_));
    auto* heardLine = new QHBoxLayout;
    heardLine->setContentsMargins(12, 8, 12, 8);
    heardLine->setSpacing(8);
    heardSpinner_ = new BusySpinner(14, Theme::secondaryText, heardRow_);
    heardIcon_ = new QLabel(heardRow_);
    EditorIcons::show(heardIcon_, "ear", Theme::secondaryText, 14);
    heardLabel_ = kit::label({}, 12, QFont::Normal, Theme::secondaryText, heardRow_);
    heardLine->addWidget(heardSpinner_);
    heardLine->addWidget(heardIcon_);
    heardLine->addWidget(heardLabel_, 1);
    heardColumn->addLayout(heardLine);
    rows->addWidget(heardRow_);
    // Shown by refresh() only while Whisper is picked and its model is not installed.
    noteDivider_ = new RowDivider(panel);
    note_ = new RowNote(tr("Whisper downloads its model first (one time, 574 MB)."), panel);
    note_->setContentsMargins(0, 6, 0, 0);
    rows->addWidget(noteDivider_);
    rows->addWidget(note_);
    column->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setAutoDefault(false);
    transcribe_ = new QPushButton(tr("Transcribe"), this);
    transcribe_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);  // Escape does the same
    connect(transcribe_, &QPushButton::clicked, this, &TranscribeAgainSheet::startTranscription);
    buttons->addWidget(cancel_);
    buttons->addWidget(transcribe_);
    column->addLayout(buttons);

    // The lambdas capture the token, not the sheet; closing the dialog and closing the editor both
    // cancel the detection.
    connect(this, &QDialog::finished, this, [stop = stopListening_] { stop.cancel(); });
    connect(&editor_, &EditorModel::closing, this, [stop = stopListening_] { stop.cancel(); });
    // Called last, since refresh() touches every widget built above.
    start();
}

TranscribeAgainSheet::~TranscribeAgainSheet() { stopListening_.cancel(); }

void TranscribeAgainSheet::start()
{
    const std::string& made = editor_.project().localeID;
    // "whisper:hinglish", for example, yields the Whisper engine with language "hinglish"; any
    // other ID is taken as an Apple locale, with Whisper preferred only when its model is
    // installed.
    const bool madeWithWhisper = made.starts_with(whisperPrefix);
    if (madeWithWhisper) {
        engine_ = TranscriptionEngine::whisper;
        whisperLanguageID_ = made.substr(whisperPrefix.size());
    } else {
        engine_ = machine_.whisperInstalled ? TranscriptionEngine::whisper : TranscriptionEngine::apple;
        appleLocaleID_ = made;
        whisperLanguageID_ = machine_.whisperLanguageID;
    }
    // listen() goes first so that refresh() already shows the spinner.
    listen();
    refresh();
}

void TranscribeAgainSheet::followMachine(Machine machine)
{
    // Read before the machine is replaced: a detection already running, finished or held is not
    // started again, while one that could not start before, the model then missing, starts now.
    const bool listened = listening_ || heard_ || heardEarly_;
    machine.detect = machine_.detect;
    machine_ = std::move(machine);
    // The engine first offered went by the model file's size alone.
    if (!chosen_ && !heard_ && !editor_.project().localeID.starts_with(whisperPrefix))
        engine_ = machine_.whisperInstalled ? TranscriptionEngine::whisper : TranscriptionEngine::apple;
    if (!listened) listen();
    // A held answer is replayed once the checks end; exchange empties heardEarly_ first, and
    // heardBack refreshes the sheet itself, hence the early return.
    if (heardEarly_ && !machine_.checking) {
        heardBack(std::exchange(heardEarly_, std::nullopt));
        return;
    }
    refresh();
}

void TranscribeAgainSheet::listen()
{
    // Without the model or a detector nothing listens: listening_ stays false and the heard row
    // stays hidden.
    if (machine_.whisperInstalled && machine_.detect) {
        listening_ = true;
        // Reading the whole video's sound and running the model on it takes
        // long: it goes where it holds back none of the editor's short loads,
        // and stops once the sheet or the editor closes.
        QPointer<TranscribeAgainSheet> self(this);
        startOn(longJobPool(), [self, detect = machine_.detect, path = editor_.project().videoPath, stop = stopListening_] {
            std::optional<HeardLanguage> heard;
            try {
                // A failed detection arrives as nullopt and is still posted, so the spinner stops.
                heard = detect(path, stop);
            } catch (const CancellationError&) {
                return;  // no sheet left to tell
            }
            postTo(
                QCoreApplication::instance(),
                [self, heard = std::move(heard)] {
                    if (self) self->heardBack(heard);
                });
        });
    }
}

void TranscribeAgainSheet::heardBack(std::optional<HeardLanguage> heard)
{
    // Only a real answer is held; nothing heard ends the listening even while checks run.
    // Meanwhile listening_ stays true, so the spinner keeps turning.
    if (heard && machine_.checking) {
        // The list to choose from may not be in yet: keep listening until the
        // start-up checks end.
        heardEarly_ = std::move(heard);
        return;
    }
    listening_ = false;
    if (heard) {
        const std::string& made = editor_.project().localeID;
        const TranscriptionEngine madeWith =
            made.starts_with(whisperPrefix) ? TranscriptionEngine::whisper : TranscriptionEngine::apple;
        // The guard decides from the engine the project was made with, the current IDs, the heard
        // language and the machine's locales; heardLine adds "picked for you" when its choice
        // carries a note.
        const LanguageGuard::Choice choice =
            LanguageGuard::choose(madeWith, appleLocaleID_, whisperLanguageID_, heard, machine_.locales);
        heard_ = heardLine(*heard, choice.note.has_value());
        engine_ = choice.engine;
        appleLocaleID_ = choice.appleLocaleID;
        whisperLanguageID_ = choice.whisperLanguageID;
    }
    refresh();
}

void TranscribeAgainSheet::fillLanguages()
{
    // Rebuilt on every refresh, since which list it shows depends on the engine.
    language_->clear();
    if (engine_ == TranscriptionEngine::apple) {
        bool listed = false;
        for (const std::string& id : machine_.locales) {
            language_->addItem(localeName(id), QString::fromStdString(id));
            listed = listed || id == appleLocaleID_;
        }
        // A locale the machine lacks still shows, never a blank choice.
        if (!listed) language_->addItem(QString::fromStdString(appleLocaleID_), QString::fromStdString(appleLocaleID_));
        // findData finds the ID whether it came from the machine's list or was added just above.
        language_->setCurrentIndex(language_->findData(QString::fromStdString(appleLocaleID_)));
    } else {
        for (const WhisperLanguage& row : WhisperLanguage::all())
            language_->addItem(QString::fromStdString(row.name), QString::fromStdString(row.id));
        language_->setCurrentIndex(language_->findData(QString::fromStdString(whisperLanguageID_)));
    }
}

void TranscribeAgainSheet::refresh()
{
    // The button group is exclusive, so checking one engine unchecks the other.
    engineButton(engine_)->setChecked(true);
    fillLanguages();
    // Shown while listening, with the spinner and a fixed text, or once a line was heard, with the
    // ear icon and that line.
    heardRow_->setVisible(listening_ || heard_.has_value());
    heardSpinner_->setVisible(listening_);
    heardIcon_->setVisible(!listening_);
    heardLabel_->setText(listening_ ? tr("Listening to the video\u2026") : heard_.value_or(QString()));
    const bool noteShown = engine_ == TranscriptionEngine::whisper && !machine_.whisperInstalled;
    noteDivider_->setVisible(noteShown);
    note_->setVisible(noteShown);
    // As tall as its wrapped texts need at its fixed width, no taller.
    fitHeightToWidth(*this);
    adjustSize();
}

QToolButton* TranscribeAgainSheet::engineButton(TranscriptionEngine engine) const
{
    return engines_[static_cast<int>(engine)];
}

void TranscribeAgainSheet::startTranscription()
{
    // Copies the choice and guards the editor with a QPointer, so the queued call needs nothing of
    // the sheet and is skipped if the editor has gone.
    const TranscriptionEngine engine = engine_;
    const std::string apple = appleLocaleID_, whisper = whisperLanguageID_;
    QPointer<EditorModel> editor(&editor_);
    accept();
    // Started once the sheet has gone; nothing keeps or cancels it.
    QTimer::singleShot(0, QCoreApplication::instance(), [editor, engine, apple, whisper] {
        if (editor) editor->transcribeAgain(engine, apple, whisper);
    });
}

}  // namespace vt::ui
