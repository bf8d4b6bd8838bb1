/*
 * Hosts the transcript dock: a header, a stack of pages and a transport bar in one column, with a
 * cover laid over all of them while a transcription runs again. refresh picks the page from the
 * editor's transcript mode, from whether the transcript is empty, and from the dock's own flag
 * textMode_. editWholeTranscript sets that flag, and cancelText and applyText clear it. When
 * neither a text edit nor an inline word edit is under way, keys reaching the dock go through
 * handleKey. In the word views it drives selection, cuts, emphasis and playback; in the Timeline
 * view it seeks or removes items. The header's buttons reach the dock only through the callbacks
 * it is given.
 */
#include "ui/editor/TranscriptDock.h"

#include "app/AppModel.h"
#include "editor/EditorModel.h"
#include "editor/WordIndex.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/SubtitleList.h"
#include "ui/editor/BusySpinner.h"
#include "ui/editor/SymbolTextButton.h"
#include "ui/editor/TranscribeAgainSheet.h"
#include "ui/inspector/KitColors.h"
#include "ui/editor/TranscriptDockHeader.h"
#include "ui/editor/TransportBar.h"
#include "ui/editor/WordList.h"
#include "ui/inspector/KitText.h"
#include "ui/theme/Theme.h"
#include "ui/theme/WarningAlert.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vt::ui {
namespace {

// "No speech in this video", with the way to record a voiceover. It
// scrolls like the word list does: a short dock shows part of it whole,
// never all of it squeezed.
QWidget* makeEmptyState(EditorModel& editor, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("emptyTranscript"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the box follows the viewport's width and only a vertical scroll bar can
    // appear.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* box = new QWidget(scroll);
    auto* column = new QVBoxLayout(box);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(8);
    auto* icon = new QLabel(box);
    EditorIcons::show(icon, "waveform.slash", Theme::secondaryText, 28);
    icon->setAlignment(Qt::AlignCenter);
    auto* title = kit::label(QObject::tr("No speech in this video"), 15, QFont::DemiBold, Theme::ink, box);
    auto* note = kit::label(QObject::tr("Record a voiceover and your words become the captions."), 12, QFont::Normal,
                            Theme::secondaryText, box);
    title->setAlignment(Qt::AlignCenter);
    note->setAlignment(Qt::AlignCenter);
    auto* record = new SymbolTextButton("mic.fill", QObject::tr("Record a Voiceover"), CompactButton::Kind::primary, box);
    // The button records nothing itself: it switches the editor's inspector to the voice tab.
    QObject::connect(record, &QPushButton::clicked, box, [&editor] { editor.setInspectorTab(InspectorTab::voice); });
    column->addWidget(icon);
    column->addWidget(title);
    column->addWidget(note);
    column->addWidget(record, 0, Qt::AlignCenter);
    scroll->setWidget(box);
    // The dock's surface shows through, as behind the word list.
    scroll->viewport()->setAutoFillBackground(false);
    box->setAutoFillBackground(false);
    return scroll;
}

// Tests the first code point, taken as UCS-4 so that a character outside the Basic Multilingual
// Plane is judged whole rather than by half of a surrogate pair. Empty text, as many non-character
// keys give, is never a letter.
bool isLetterOrNumber(const QString& text)
{
    if (text.isEmpty()) return false;
    const char32_t c = text.toUcs4().value(0);
    return QChar::isLetterOrNumber(c);
}

}  // namespace

// Builds the column and wires the editor's signals, then calls refresh and refreshRetranscription
// so that the first page and the cover match the editor before any signal arrives.
TranscriptDock::TranscriptDock(EditorModel& editor, AppModel* app, QWidget* parent)
    : QWidget(parent), editor_(editor), app_(app)
{
    // The dock takes keyboard focus itself so that keyPressEvent can turn keys into editor
    // commands; refresh drops this to NoFocus while the text editor is shown.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each header action runs on the dock; the header only holds the callbacks.
    header_ = new TranscriptDockHeader(editor, app,
                                       {[this] { editWholeTranscript(); }, [this] { cancelText(); }, [this] { applyText(); },
                                        [this] { transcribeAgain(); }},
                                       this);
    stack_ = new QStackedWidget(this);
    // The word list calls focusPanel to give the keyboard back to the dock.
    words_ = new WordList(editor, [this] { focusPanel(); }, stack_);
    subtitles_ = new SubtitleList(editor, stack_);
    text_ = new QPlainTextEdit(stack_);
    QFont f;
    f.setPointSizeF(15);
    text_->setFont(f);
    text_->setFrameShape(QFrame::NoFrame);
    text_->document()->setDocumentMargin(12);
    text_->viewport()->setAutoFillBackground(false);
    text_->setStyleSheet("QPlainTextEdit { background: transparent; }");
    // Filtered so that eventFilter sees Ctrl+Return before the text editor turns it into a line
    // break.
    text_->installEventFilter(this);
    empty_ = makeEmptyState(editor, stack_);
    // The timeline panel's place; it fills the dock in the Timeline view.
    timeline_ = new QWidget(stack_);
    // refresh picks pages by widget, not by index, so their order here carries no meaning.
    for (QWidget* w : {static_cast<QWidget*>(words_), static_cast<QWidget*>(subtitles_), static_cast<QWidget*>(text_),
                       empty_, timeline_})
        stack_->addWidget(w);
    transport_ = new TransportBar(editor, this);
    // The pages scroll: a short dock takes its room from them, never from
    // the header or the transport bar.
    stack_->setMinimumHeight(1);
    column->addWidget(header_);
    column->addWidget(stack_, 1);
    column->addWidget(transport_);

    connect(&editor, &EditorModel::transcriptModeChanged, this, &TranscriptDock::refresh);
    connect(&editor, &EditorModel::paragraphsChanged, this, &TranscriptDock::refresh);
    connect(&editor, &EditorModel::editingWordIDChanged, this, [this] {
        // Ending an inline edit gives the keyboard back to the dock.
        if (!editor_.editingWordID() && !textMode_) focusPanel();
    });
    // Created after every other child, so it starts above them; refreshRetranscription raises it
    // again each time it shows.
    makeOverlay();
    connect(&editor, &EditorModel::retranscribingChanged, this, &TranscriptDock::refreshRetranscription);
    connect(&editor, &EditorModel::retranscribeErrorChanged, this, &TranscriptDock::showRetranscribeError);
    refresh();
    refreshRetranscription();
}

// Builds the cover, hidden until a run starts: a spinner, a title, and overlayStatus_, whose text
// refreshRetranscription sets from the editor's status.
void TranscriptDock::makeOverlay()
{
    overlay_ = new QWidget(this);
    overlay_->setAutoFillBackground(true);
    Appearances::setColor(overlay_, QPalette::Window, kit::faded(Theme::surface, 0.94));
    auto* column = new QVBoxLayout(overlay_);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(10);
    auto* spinner = new BusySpinner(22, Theme::secondaryText, overlay_);
    auto* title = kit::label(tr("Transcribing again"), 13, QFont::DemiBold, Theme::ink, overlay_);
    overlayStatus_ = kit::label({}, 12, QFont::Normal, Theme::secondaryText, overlay_);
    QFont digits = overlayStatus_->font();
    overlayStatus_->setFont(digits);
    title->setAlignment(Qt::AlignCenter);
    overlayStatus_->setAlignment(Qt::AlignCenter);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addWidget(title);
    column->addWidget(overlayStatus_);
    overlay_->hide();
}

// The cover sits outside the layout, so it is kept at the dock's full size by hand.
void TranscriptDock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    overlay_->setGeometry(rect());
}

TranscribeAgainSheet* TranscriptDock::transcribeAgainSheet() const { return sheet_.data(); }
QMessageBox* TranscriptDock::retranscribeAlert() const { return alert_.data(); }

// Opens at most one sheet, and none while a run is already going. The header's menu also disables
// the action then, but the call is checked here as well.
void TranscriptDock::transcribeAgain()
{
    if (sheet_ || editor_.retranscribing()) return;
    sheet_ = new TranscribeAgainSheet(editor_, TranscribeAgainSheet::machine(app_), this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    if (app_) {
        // Opened before the start-up checks end, it follows what they find.
        const auto follow = [sheet = sheet_.data(), app = app_] { sheet->followMachine(TranscribeAgainSheet::machine(app)); };
        // With the sheet as the context object, Qt drops these connections when the sheet is
        // deleted, so follow's raw pointer is never used after that.
        connect(app_, &AppModel::localesChanged, sheet_, follow);
        connect(app_, &AppModel::whisperInstalledChanged, sheet_, follow);
        // A list that stays empty changes nothing: the checks' end still counts.
        app_->afterStartupChecks([sheet = QPointer(sheet_.data()), app = app_] {
            // The QPointer is null if the sheet was deleted before the checks ended, and the call
            // is then skipped.
            if (sheet) sheet->followMachine(TranscribeAgainSheet::machine(app));
        });
    }
    sheet_->open();
}

void TranscriptDock::refreshRetranscription()
{
    // While it runs the cover hides the whole dock, header and transport bar included.
    const auto& status = editor_.retranscribing();
    // retranscribing holds the status text while a run goes and is empty otherwise; the cover's
    // visibility follows that alone.
    overlay_->setVisible(status.has_value());
    if (!status) return;
    overlayStatus_->setText(QString::fromStdString(*status));
    // Placed and raised again each time it shows, so it covers the current size above every
    // sibling.
    overlay_->setGeometry(rect());
    overlay_->raise();
}

// Mirrors the editor's error in a single alert. No error closes any open alert; an error fills the
// alert, creating one only if none exists, and opens it.
void TranscriptDock::showRetranscribeError()
{
    const auto& message = editor_.retranscribeError();
    if (!message) {
        if (alert_) alert_->close();
        return;
    }
    if (!alert_) {
        alert_ = new WarningAlert(tr("Couldn't transcribe again"), {}, this);
        alert_->setAttribute(Qt::WA_DeleteOnClose);
        // However it is dismissed, the message goes.
        connect(alert_, &QDialog::finished, this, [this] { editor_.setRetranscribeError(std::nullopt); });
    }
    // Set on every call, so a reused alert shows the newest message and detail.
    alert_->setText(tr("Couldn't transcribe again"));
    alert_->setInformativeText(QString::fromStdString(*message));
    alert_->setDetailedText(QString::fromStdString(editor_.retranscribeErrorDetail()));
    alert_->open();
}

QString TranscriptDock::draft() const { return text_->toPlainText(); }
QWidget* TranscriptDock::content() const { return stack_->currentWidget(); }

// Only outside text mode, so an open draft never loses the keyboard to the dock.
void TranscriptDock::focusPanel()
{
    if (!textMode_) setFocus(Qt::OtherFocusReason);
}

// Chooses the page in a fixed order: the timeline panel in the Timeline view unless a text edit is
// open, then the text editor, then the empty state when there are no words, then subtitles, and
// otherwise the word list. For example, Timeline mode with textMode_ set shows the text editor
// under the header, not the timeline.
void TranscriptDock::refresh()
{
    const TranscriptMode mode = editor_.transcriptMode();
    const bool timelineLayout = mode == TranscriptMode::timeline && !textMode_;
    // The header hides only for the timeline panel, which fills the dock.
    header_->setVisible(!timelineLayout);
    header_->setTextMode(textMode_);
    QWidget* shown = timelineLayout                        ? timeline_
                     : textMode_                           ? static_cast<QWidget*>(text_)
                     : editor_.transcript().empty()        ? empty_
                     : mode == TranscriptMode::subtitle    ? static_cast<QWidget*>(subtitles_)
                                                           : static_cast<QWidget*>(words_);
    stack_->setCurrentWidget(shown);
    // NoFocus in text mode keeps the dock from taking keys, or showing its ring, while the draft
    // is edited.
    setFocusPolicy(textMode_ ? Qt::NoFocus : Qt::StrongFocus);
    update();
}

// Pauses playback and ends any inline word edit before loading the editor's editable text as the
// draft.
void TranscriptDock::editWholeTranscript()
{
    if (editor_.isPlaying()) editor_.togglePlay();
    editor_.setEditingWordID(std::nullopt);
    text_->setPlainText(QString::fromStdString(editor_.editableText()));
    textMode_ = true;
    refresh();
    // Focused only after refresh has made the text editor the current page.
    text_->setFocus();
}

// Drops the draft without applying it; the next editWholeTranscript reloads text_ from the editor
// anyway.
void TranscriptDock::cancelText()
{
    textMode_ = false;
    refresh();
}

void TranscriptDock::applyText()
{
    // The whole draft goes to the editor in one call; only then is text mode left and the page
    // switched back by refresh.
    editor_.applyTextEdit(text_->toPlainText().toStdString());
    textMode_ = false;
    refresh();
}

bool TranscriptDock::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Return is "Done" while the text editor has the keyboard.
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            applyText();
            // Consumed, so the text editor gets no line break from the same key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TranscriptDock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 0.75, half the ring's 1.5 pen, so that the stroke stays inside the widget. The fill
    // uses the same box, so the surface and the ring share one outline.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Theme::surface));
    painter.drawRoundedRect(box, 12, 12);
    // The ring shows only while the dock itself holds the keyboard and no text edit is open.
    if (hasFocus() && !textMode_) {
        QColor ring = Theme::accent;
        ring.setAlphaF(0.65f);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 12, 12);
    }
}

// Repaints so the focus ring appears; focusOutEvent repaints in the same way to remove it.
void TranscriptDock::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TranscriptDock::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TranscriptDock::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeated presses are ignored, so holding Delete or an arrow acts once. An ignored event
    // goes on to the parent widget, as does any key that handleKey refuses.
    if (event->isAutoRepeat() || !handleKey(*event)) event->ignore();
}

// Returns whether the key was used. Nothing is handled during a text edit or an inline word edit,
// and the Timeline view has its own keys in timelineKey.
bool TranscriptDock::handleKey(const QKeyEvent& event)
{
    if (textMode_ || editor_.editingWordID()) return false;
    if (editor_.transcriptMode() == TranscriptMode::timeline) return timelineKey(event);
    if (event.modifiers() & Qt::ControlModifier) {
        // Ctrl+B is matched by either the typed text or the key code, because with Ctrl held the
        // text need not be the letter. Any other Ctrl combination is left to other handlers.
        if (event.text().toLower() != "b" && event.key() != Qt::Key_B) return false;
        editor_.toggleEmphasis(editor_.selection());
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Backspace:
    // These toggle, so pressing Delete again on a cut selection brings its words back.
    case Qt::Key_Delete: editor_.toggleDelete(editor_.selection()); return true;
    case Qt::Key_Space: editor_.togglePlay(); return true;
    case Qt::Key_Left: stepWord(-1); return true;
    case Qt::Key_Right: stepWord(1); return true;
    case Qt::Key_Escape: editor_.setSelection({}); return true;
    // Return starts an inline edit of the primary selected word, and goes unused when nothing is
    // selected.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const auto id = editor_.primarySelection()) {
            editor_.beginEdit(*id);
            return true;
        }
        return false;
    default: break;
    }
    // Any other key that types a letter or digit also starts an inline edit of the primary
    // selected word, passing the typed text to beginEdit.
    if (!isLetterOrNumber(event.text())) return false;
    const auto id = editor_.primarySelection();
    if (!id) return false;
    editor_.beginEdit(*id, event.text().toStdString());
    return true;
}

// Moves from the anchor word by the given amount, clamped to the transcript. With 10 words and the
// anchor at index 9, a step of +1 gives clamp(10, 0, 9) = 9 and stays on the last word. The new
// word becomes both selection and anchor, and playback seeks to it.
void TranscriptDock::stepWord(int by)
{
    const auto& anchor = editor_.anchor();
    if (!anchor) return;
    const auto& words = editor_.transcript();
    const auto at = WordIndex::of(words, *anchor);
    // The emptiness check keeps the clamp's upper bound, size minus one, from falling below zero.
    if (!at || words.empty()) return;
    const auto j = static_cast<std::size_t>(
        std::clamp(static_cast<long>(*at) + by, 0L, static_cast<long>(words.size()) - 1));
    const Uuid id = words[j].id;
    editor_.setSelection({id});
    editor_.setAnchor(id);
    editor_.seekToWord(id);
    // Stepped to from the keyboard, the word is where the user looks next
    // (typing edits it in place), so it is brought into view.
    if (editor_.transcriptMode() == TranscriptMode::transcription) words_->revealWord(j);
}

// Keys for the Timeline view. With Shift, Left and Right seek by one second. Otherwise they seek
// by one frame at the source's rate, for example 1/25 s at 25 fps, or 1/30 s when there is no
// source or its rate is not positive.
bool TranscriptDock::timelineKey(const QKeyEvent& event)
{
    const auto& source = editor_.source();
    const double step = event.modifiers() & Qt::ShiftModifier ? 1.0 : source && source->fps > 0 ? 1.0 / source->fps : 1.0 / 30;
    // A copy: the commands change the selection it comes from.
    const std::optional<TimelineItem> item = editor_.timelineSelection();
    // Ctrl+D, which duplicates the item, belongs to the window's Timeline
    // menu: one owner for the key wherever the focus is.
    if (event.modifiers() & Qt::ControlModifier) return false;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With no selected item, the key goes unused and passes to the parent.
        if (!item) return false;
        editor_.remove(*item);
        return true;
    case Qt::Key_Space: editor_.togglePlay(); return true;
    // Left stops at zero.
    case Qt::Key_Left: editor_.seekExactly(std::max(editor_.currentTime() - step, 0.0)); return true;
    case Qt::Key_Right: {
        // Right stops 0.02 s short of the output's end, or at zero for a shorter output: with 10 s
        // of output, the last seek lands at 9.98 s.
        const double end = std::max(editor_.plan().outputLength() - 0.02, 0.0);
        editor_.seekExactly(std::min(editor_.currentTime() + step, end));
        return true;
    }
    case Qt::Key_Escape: editor_.setTimelineSelection(std::nullopt); return true;
    default: return false;
    }
}

}  // namespace vt::ui
