/*
 * Builds the background music group: a feature row with an Add menu or a Remove button, settings
 * shown only while the project has music, a progress row while music is composed, and an error
 * note, plus DuckingStrip, a chart of the music's gain over the output drawn against the speech
 * phrases and the playhead. One QMenu, built once, serves both the Add and Change buttons and
 * hands the chosen mood or file to MusicCommands. Value rows change the music as they move and
 * call finishEdit on release. refresh rereads everything from the project on project, busy-state
 * and music-length changes and on MusicCommands errors.
 */
#include "ui/inspector/MusicSection.h"
#include "ui/theme/MenuText.h"

#include "audio/MusicDucker.h"
#include "editor/MusicCommands.h"
#include "ui/inspector/FeatureColumn.h"
#include "ui/inspector/FeatureRow.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorRow.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/MenuButton.h"
#include "ui/inspector/ProgressRow.h"
#include "ui/inspector/RowNote.h"
#include "ui/inspector/SwitchRow.h"
#include "ui/inspector/ValueRow.h"
#include "ui/theme/OpenPanel.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace vt::ui {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// The default file chooser: an empty path from the panel means it was cancelled, and comes back as
// no file.
std::optional<std::string> askForMusic()
{
    const QString file = OpenPanel::chooseFile(nullptr, QStringLiteral("Choose background music"),
                                               QStringLiteral("Audio (*.mp3 *.m4a *.aac *.wav *.aif *.aiff *.flac *.ogg)"),
                                               OpenPanel::Kind::audio);
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

}  // namespace

// ---- the ducking strip ----------------------------------------------------------------

DuckingStrip::DuckingStrip(EditorModel& editor, MusicCommands& music, QWidget* parent)
    : QWidget(parent), editor_(editor), music_(music)
{
    setFixedHeight(44);
    // qOverload picks the argument-free update, so a new time, plan or project repaints the strip.
    for (auto signal : {&EditorModel::currentTimeChanged, &EditorModel::planChanged, &EditorModel::projectChanged})
        connect(&editor_, signal, this, qOverload<>(&QWidget::update));
}

// A floor of 0.1 s keeps an empty output from dividing by zero when times are turned into x
// positions.
double DuckingStrip::span(double outputLength) { return std::max(outputLength, 0.1); }

void DuckingStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double W = width(), H = height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kit::faded(kit::ink(), 0.05)));
    p.drawRoundedRect(rect(), 7, 7);

    // A time t is drawn at x = t / D × W: with D 60 s and W 240 px, 15 s falls at x 60.
    const double D = span(editor_.plan().outputLength());
    p.setBrush(QColor(kit::faded(kit::ink(), 0.12)));
    for (const auto& phrase : MusicDucker::phrases(editor_.speechRanges()))
        p.drawRect(QRectF(phrase.lower / D * W, 0.55 * H, std::max((phrase.upper - phrase.lower) / D * W, 1.0), 0.45 * H));

    const auto curve = music_.musicCurve();
    double G = 1;
    // G is the curve's largest gain, or 1 when the curve is empty; the floor of 1e-6 keeps an
    // all-zero curve from dividing by zero.
    if (!curve.empty()) G = std::max_element(curve.begin(), curve.end(), [](auto& a, auto& b) { return a.gain < b.gain; })->gain;
    G = std::max(G, 1e-6);
    if (!curve.empty()) {
        QPainterPath line;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            // Gains are scaled to the peak: the peak sits at 10 % below the top (4.4 px on a 44 px
            // strip) and zero gain on the bottom edge.
            const QPointF at(curve[i].time / D * W, (1 - 0.9 * curve[i].gain / G) * H);
            if (i == 0) line.moveTo(at);
            else line.lineTo(at);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(kit::accent()), 1.5));
        p.drawPath(line);
    }
    const double x = editor_.currentTime() / D * W;
    p.setPen(QPen(QColor(kit::faded(kit::ink(), 0.6)), 1));
    p.drawLine(QPointF(x, 0), QPointF(x, H));

    QFont legend = font();
    legend.setPointSizeF(9);
    p.setFont(legend);
    p.setPen(kit::accent());
    p.drawText(QPointF(3, 12), QStringLiteral("╱ Music"));
    p.setPen(kit::secondaryText());
    // The second legend starts 10 px past the first one's width so the two never overlap.
    p.drawText(QPointF(3 + QFontMetricsF(legend).horizontalAdvance(QStringLiteral("╱ Music")) + 10, 12), QStringLiteral("▬ You talking"));
}

// ---- the music group -------------------------------------------------------------------

MusicSection::MusicSection(EditorModel& editor, MusicCommands& music, FileChooser chooseFile, QWidget* parent)
    : QWidget(parent), editor_(editor), music_(music), chooseFile_(chooseFile ? std::move(chooseFile) : FileChooser(askForMusic))
{
    auto* column = rowStack(this);
    // Built before the buttons because Add and Change both open this one menu.
    menu_ = buildMenu();

    auto* trailing = new QWidget(this);
    auto* line = new QHBoxLayout(trailing);
    line->setContentsMargins(0, 0, 0, 0);
    // Setting no music is what Remove does; refresh then swaps it for Add.
    parts_.remove = new InlineButton(QStringLiteral("Remove"), {}, false, [this] { music_.setMusic(std::nullopt); }, trailing);
    parts_.add = menuButton(QStringLiteral("Add"), menu_, trailing);
    line->addWidget(parts_.remove);
    line->addWidget(parts_.add);
    column->addWidget(new FeatureRow(QStringLiteral("Background music"), QStringLiteral("♪"),
                                     QStringLiteral("Gets quieter whenever you talk, and swells back in the pauses."), trailing, this));

    auto* settings = new QWidget(this);
    settings_ = rowStack(settings);
    auto* nameControl = new QWidget(settings);
    auto* nameLine = new QHBoxLayout(nameControl);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(6);
    auto* kind = kit::label({}, 11, QFont::Normal, kit::secondaryText(), nameControl);
    kind->setObjectName(QStringLiteral("musicKind"));
    nameLine->addWidget(kind);
    parts_.change = menuButton(QStringLiteral("Change"), menu_, nameControl);
    nameLine->addWidget(parts_.change);
    parts_.nameRow = new InspectorRow({}, {}, nameControl, settings);
    settings_->addWidget(parts_.nameRow);
    // Shown by refresh whenever the music's path no longer exists.
    parts_.missing = new RowNote(QStringLiteral("\u26A0\uFE0E The music file was moved or deleted."), settings);
    settings_->addWidget(parts_.missing);

    // Runs when a value row is released; while it moves, field's setter passes false to
    // changeMusic, whereas the loop switch passes true.
    const auto rebuild = [this] { music_.finishEdit(); };
    const auto field = [this](double BackgroundMusic::*f) {
        return Binding<double>{[this, f] { return music_.music().*f; },
                               [this, f](const double& v) { music_.changeMusic([&](BackgroundMusic& m) { m.*f = v; }, false); }};
    };
    parts_.volume = new ValueRow(QStringLiteral("Music volume"), field(&BackgroundMusic::volume),
                                 {-30, 0, 1, 0, QStringLiteral(" dB"), 1, true, false, std::nullopt}, rebuild, settings);
    parts_.ducking = new ValueRow(QStringLiteral("Duck under voice"), field(&BackgroundMusic::ducking),
                                  {0, 30, 1, 0, QStringLiteral(" dB"), 1, true, false, std::nullopt}, rebuild, settings);
    parts_.fadeIn = new ValueRow(QStringLiteral("Fade in"), field(&BackgroundMusic::fadeIn),
                                 {0, 5, 0.5, 1, QStringLiteral(" s"), 1, true, false, std::nullopt}, rebuild, settings);
    parts_.fadeOut = new ValueRow(QStringLiteral("Fade out"), field(&BackgroundMusic::fadeOut),
                                  {0, 8, 0.5, 1, QStringLiteral(" s"), 1, true, false, std::nullopt}, rebuild, settings);
    parts_.loop = new SwitchRow(QStringLiteral("Loop to fill the video"),
                                {[this] { return music_.music().loop; },
                                 [this](const bool& on) { music_.changeMusic([on](BackgroundMusic& m) { m.loop = on; }, true); }},
                                {}, settings);
    auto* stripBox = new QWidget(settings);
    auto* stripLine = new QHBoxLayout(stripBox);
    stripLine->setContentsMargins(12, 6, 12, 6);
    parts_.strip = new DuckingStrip(editor_, music_, stripBox);
    stripLine->addWidget(parts_.strip);
    // The Start at row is not here: remakeStartAt inserts it after the ducking row once the
    // music's length is known.
    for (QWidget* w : std::initializer_list<QWidget*>{parts_.volume, parts_.ducking, parts_.fadeIn, parts_.fadeOut, parts_.loop, stripBox})
        settings_->addWidget(w);
    column->addWidget(settings);
    settings->setObjectName(QStringLiteral("musicSettings"));

    parts_.composing = new ProgressRow(QStringLiteral("Composing on this computer…"), std::nullopt, this);
    column->addWidget(parts_.composing);
    parts_.error = new RowNote({}, this);
    column->addWidget(parts_.error);

    for (auto signal : {&EditorModel::projectChanged, &EditorModel::musicBusyChanged, &EditorModel::musicLengthChanged})
        connect(&editor_, signal, this, &MusicSection::refresh);
    connect(&music_, &MusicCommands::errorChanged, this, &MusicSection::refresh);
    refresh();
}

QMenu* MusicSection::buildMenu()
{
    // Parented to this section, so it is deleted with it; each mood's action carries the mood's id
    // as data.
    auto* menu = new QMenu(this);
    menu->addSection(QStringLiteral("Royalty-free · made on this computer"));
    for (const auto& mood : MusicGenerator::moods()) {
        auto* item = menu->addAction(menuText(text(mood.name) + QStringLiteral(" — ") + text(mood.detail)));
        item->setData(text(mood.id));
        connect(item, &QAction::triggered, this, [this, mood] { music_.useBuiltInMusic(mood); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Choose a File…")), &QAction::triggered, this, [this] {
        // A cancelled choice returns no file and leaves the music as it is.
        if (const auto file = chooseFile_()) music_.useMusicFile(*file);
    });
    return menu;
}

// "Start at" runs to a second before the music's end, so it is made again
// whenever the length is learnt; only music longer than 2 s offers it.
void MusicSection::remakeStartAt()
{
    const double length = editor_.musicLength();
    // startRange_ caches the length the row was built for, so the row is kept as it is while the
    // length does not change.
    if (length == startRange_) return;
    startRange_ = length;
    // Deleting a null pointer does nothing, so the first call needs no check.
    delete parts_.startAt;
    parts_.startAt = nullptr;
    // Music of 2 s or less gets no row; 30 s of music gives a range of 0 to 29 s.
    if (length <= 2) return;
    parts_.startAt = new ValueRow(
        QStringLiteral("Start at"),
        {[this] { return music_.music().startOffset; },
         [this](const double& v) { music_.changeMusic([v](BackgroundMusic& m) { m.startOffset = v; }, false); }},
        {0, length - 1, 0.5, 1, QStringLiteral(" s"), 1, true, false, std::nullopt}, [this] { music_.finishEdit(); });
    // Placed right after the ducking row in the settings stack.
    settings_->insertWidget(settings_->indexOf(parts_.ducking) + 1, parts_.startAt);
}

void MusicSection::refresh()
{
    // Reads the project, so what is shown always follows the saved music.
    const auto& music = editor_.project().music;
    parts_.remove->setVisible(music.has_value());
    parts_.add->setVisible(!music);
    // settings_ lies inside the settings widget, so hiding that widget hides every setting at
    // once.
    settings_->parentWidget()->setVisible(music.has_value());
    if (music) {
        parts_.nameRow->titleLabel()->setText(text(music->name));
        findChild<QLabel*>(QStringLiteral("musicKind"))->setText(music->builtInID ? QStringLiteral("✦") : QStringLiteral("🗋"));
        // This overload of exists reports errors through the code instead of throwing; on an error
        // it gives false, so the note shows.
        std::error_code ignored;
        parts_.missing->setVisible(!std::filesystem::exists(music->path, ignored));
        remakeStartAt();
        // startAt may be null when the music is too short for the row.
        for (ValueRow* row : {parts_.volume, parts_.ducking, parts_.startAt, parts_.fadeIn, parts_.fadeOut})
            if (row) row->refresh();
        parts_.loop->refresh();
    }
    parts_.composing->setVisible(editor_.musicBusy());
    const auto& error = music_.error();
    parts_.error->setVisible(error.has_value());
    // The error text is shown after a warning sign.
    if (error) parts_.error->setText(QStringLiteral("\u26A0\uFE0E ") + text(*error));
}

}  // namespace vt::ui
