/*
 * Shows a project's captioning progress: a poster or placeholder with a spinner, the file name,
 * one row per processing step with a state icon and the current step's percent, an overall bar, an
 * optional note and a Cancel button. The constructor builds the widgets once and keeps pointers to
 * the ones that change. refresh() rewrites each of those from AppModel::processing() and runs on
 * every processingChanged signal and on appearance changes. rowState() and the static helpers
 * overall(), posterSize() and percentText() turn the step index and fraction into what the rows,
 * bar and poster show.
 */
#include "ui/home/ProcessingView.h"

#include "app/AppModel.h"
#include "ui/home/ScreenTitleBar.h"
#include "ui/home/ScrollingPage.h"
#include "ui/home/Spinner.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/PanelCard.h"
#include "ui/inspector/RowDivider.h"
#include "ui/theme/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vt {

// Adds the weights of the finished steps and the finished share of the current one, capped at 1.
// Example: step 2 at fraction 0.5 gives weights[0] + weights[1] + 0.5 × weights[2]. Past the last
// step, all four weights count and the share comes from weights[3].
double ProcessingView::overall(int step, double fraction)
{
    // A negative step counts as step 0, so only a share of the first weight is added.
    step = std::max(step, 0);
    double sum = 0;
    for (int i = 0; i < std::min(step, 4); ++i) sum += weights[i];
    sum += fraction * weights[std::min(step, 3)];
    return std::min(sum, 1.0);
}

std::optional<QSize> ProcessingView::posterSize(QSize pixels)
{
    // A poster without width or height has nothing to scale.
    if (pixels.width() <= 0 || pixels.height() <= 0) return std::nullopt;
    // Fits the poster inside 420 × 240 with its aspect kept, scaling small posters up as well.
    // Example: 1080 × 1920 gives min(0.389, 0.125) = 0.125, so 135 × 240; 100 × 100 gives 2.4, so
    // 240 × 240.
    const double scale = std::min(420.0 / pixels.width(), 240.0 / pixels.height());
    return QSize(int(std::lround(pixels.width() * scale)), int(std::lround(pixels.height() * scale)));
}

QString ProcessingView::percentText(double fraction)
{
    // Written as !(fraction > 0) so that NaN falls here too, along with zero and negatives; the
    // row's percent label is then empty and refresh() hides it.
    if (!(fraction > 0)) return QString();
    // Truncates rather than rounds: 0.999 reads 99% and 0.004 reads 0%.
    return QStringLiteral("%1%").arg(static_cast<long long>(std::trunc(fraction * 100)));
}

ProcessingView::ProcessingView(AppModel& app, QWidget* parent) : QWidget(parent), app_(app)
{
    auto* screen = new QVBoxLayout(this);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    screen->addWidget(screenTitleBar(nullptr, this));
    auto* centred = new QVBoxLayout(scrollingBody(*this, *screen));
    centred->setContentsMargins(0, 0, 0, 0);
    centred->setSpacing(0);
    centred->addStretch(1);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(40, 40, 40, 40);
    content->setSpacing(22);
    content->setAlignment(Qt::AlignHCenter);

    // The poster label and its spinner share grid cell 0,0, so the spinner sits over the poster's
    // centre; refresh() shows it only while there is no poster to draw.
    auto* posterBox = new QWidget(this);
    auto* posterStack = new QGridLayout(posterBox);
    posterStack->setContentsMargins(0, 0, 0, 0);
    poster_ = new QLabel(posterBox);
    poster_->setAlignment(Qt::AlignCenter);
    posterStack->addWidget(poster_, 0, 0, Qt::AlignCenter);
    posterSpinner_ = new Spinner(20, posterBox);
    posterStack->addWidget(posterSpinner_, 0, 0, Qt::AlignCenter);
    content->addWidget(posterBox, 0, Qt::AlignHCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = ui::kit::label(tr("Captioning your video"), 22, QFont::DemiBold, Theme::ink, this);
    title->setAlignment(Qt::AlignCenter);
    titles->addWidget(title);
    file_ = ui::kit::label(QString(), 13, QFont::Normal, Theme::secondaryText, this);
    file_->setAlignment(Qt::AlignCenter);
    file_->setMaximumWidth(420);
    titles->addWidget(file_);
    content->addLayout(titles);

    auto* panel = new ui::PanelCard(14, this);
    panel->setFixedWidth(420);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    // One row per entry of ProcessingState::steps, indexed as in rowState() and the icons_,
    // spinners_, labels_ and percents_ arrays. Each icon box stacks a text icon and a spinner in
    // one cell, so they can swap without moving the label.
    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(14, 8, 14, 8);
        row->setSpacing(10);
        auto* iconBox = new QWidget(panel);
        iconBox->setMinimumSize(18, 18);
        iconBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* iconStack = new QGridLayout(iconBox);
        iconStack->setContentsMargins(0, 0, 0, 0);
        icons_[i] = ui::kit::label(QString(), 14, QFont::Normal, Theme::secondaryText, iconBox);
        iconStack->addWidget(icons_[i], 0, 0, Qt::AlignCenter);
        spinners_[i] = new Spinner(14, iconBox);
        iconStack->addWidget(spinners_[i], 0, 0, Qt::AlignCenter);
        row->addWidget(iconBox);
        labels_[i] = ui::kit::label(QString::fromUtf8(ProcessingState::steps[i].data(), ProcessingState::steps[i].size()), 13, QFont::Normal,
                                    Theme::ink, panel);
        row->addWidget(labels_[i]);
        row->addStretch(1);
        percents_[i] = ui::kit::label(QString(), 12, QFont::Normal, Theme::secondaryText, panel);
        row->addWidget(percents_[i]);
        rows->addLayout(row);
    }
    rows->addWidget(new ui::RowDivider(panel));
    bar_ = new QProgressBar(panel);
    // A range of 1000 gives the bar steps of a tenth of a percent; refresh() scales overall() by
    // the same 1000.
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(tr("Overall progress"));
    // The bar on its own repaints only after a change of a chunk's width,
    // about 2.5 % here: the fill would stand while the step's percent moves.
    connect(bar_, &QProgressBar::valueChanged, bar_, qOverload<>(&QWidget::update));
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(14, 12, 14, 12);
    barRow->addWidget(bar_);
    rows->addLayout(barRow);
    content->addWidget(panel, 0, Qt::AlignHCenter);

    note_ = ui::kit::label(QString(), 12.5, QFont::Normal, Theme::ink, this);
    note_->setWordWrap(true);
    note_->setMaximumWidth(420);
    content->addWidget(note_, 0, Qt::AlignHCenter);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // app_.task() may be empty, and then the click does nothing.
        if (app_.task()) app_.task()->cancel();
    });
    content->addWidget(cancel_, 0, Qt::AlignHCenter);
    content->addWidget(ui::kit::label(QStringLiteral("\U0001F512 ") + tr("Runs entirely on this computer. Nothing is uploaded."), 12,
                                      QFont::Normal, Theme::secondaryText, this),
                       0, Qt::AlignHCenter);
    centred->addLayout(content);
    centred->addStretch(1);

    connect(&app, &AppModel::processingChanged, this, &ProcessingView::refresh);
    // The placeholder and the poster's outline are drawn in palette colours.
    Appearances::follow(this, [this] { refresh(); });
}

ProcessingView::RowState ProcessingView::rowState(int row) const
{
    // With no processing state the step counts as 0, so the first row reads as current and the
    // rest as waiting.
    const int step = app_.processing() ? app_.processing()->step : 0;
    // Example: at step 2, rows 0 and 1 are done, row 2 is current and row 3 is waiting; at step 4
    // every row is done.
    return row < step ? RowState::done : row == step ? RowState::current : RowState::waiting;
}

namespace {

// Draws the image stretched to `size` through a rounded clip of radius 12. posterSize() keeps the
// aspect, so nothing is distorted. The hairline outline is then drawn at a half-pixel inset, so
// the 1-pixel pen covers whole pixels.
QPixmap roundedPoster(const QImage& image, QSize size)
{
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(), QSizeF(size)), 12, 12);
    painter.setClipPath(clip);
    painter.drawImage(QRect(QPoint(), size), image);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(Theme::hairline), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 12, 12);
    return out;
}

QPixmap placeholder()
{
    // The size posterSize() gives a 9:16 portrait poster, so such a poster replaces it at the same
    // size.
    QPixmap out(135, 240);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Theme::muted));
    painter.drawRoundedRect(QRectF(0, 0, 135, 240), 12, 12);
    return out;
}

}  // namespace

void ProcessingView::refresh()
{
    const ProcessingState state = app_.processing().value_or(ProcessingState{});
    std::optional<QSize> size;
    // A poster without width or height gets no size, and then the placeholder shows with the
    // spinner over it.
    if (state.poster) size = posterSize(state.poster->size());
    poster_->setPixmap(size ? roundedPoster(*state.poster, *size) : placeholder());
    posterSpinner_->setVisible(!size);
    // Elided in the middle to 420, the label's maximum width, so both the start and the end of the
    // name stay readable.
    file_->setText(file_->fontMetrics().elidedText(QString::fromStdString(state.fileName), Qt::ElideMiddle, 420));
    for (int i = 0; i < 4; ++i) {
        const RowState row = rowState(i);
        // Done rows show a check mark and waiting rows an open circle; the current row hides its
        // icon and shows its spinner instead.
        icons_[i]->setText(row == RowState::done ? QStringLiteral("\u2714") : QStringLiteral("\u25CB"));
        icons_[i]->setVisible(row != RowState::current);
        spinners_[i]->setVisible(row == RowState::current);
        QFont font = labels_[i]->font();
        font.setWeight(row == RowState::current ? QFont::Medium : QFont::Normal);
        labels_[i]->setFont(font);
        ui::kit::setTextColour(labels_[i], row == RowState::waiting ? Theme::secondaryText : Theme::ink);
        // Only the current row shows a percent; an empty percent label is hidden so that it takes
        // no room.
        const QString percent = row == RowState::current ? percentText(state.fraction) : QString();
        percents_[i]->setText(percent);
        percents_[i]->setVisible(!percent.isEmpty());
        labels_[i]->setAccessibleDescription(row == RowState::done ? tr("Done") : row == RowState::current ? tr("In progress") : tr("Waiting"));
    }
    // Example: an overall value of 0.4567 sets the bar to 457 of 1000.
    bar_->setValue(int(std::lround(overall(state.step, state.fraction) * 1000)));
    note_->setVisible(state.note.has_value());
    note_->setText(state.note ? QStringLiteral("\U0001F442 ") + QString::fromStdString(*state.note) : QString());
}

}  // namespace vt
