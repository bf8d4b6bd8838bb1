/*
 * Builds the screen for picking moments of a source video to turn into Shorts. A title bar carries
 * a back button and length segments, a ClipList and a PreviewPane sit side by side, and a bottom
 * bar holds the whole-video button, a spinner, a count and the create button. A ShortsPicker holds
 * the logic. The view hands it services that route frame grabs, leaving and creating to AppModel,
 * and a SourcePlayer that it shares with the preview. Controls call into the picker, whose
 * chosenChanged, creatingChanged and lengthChanged signals flow back into showChoice, showCreating
 * and the length segments. The picker starts on the first show and is stopped in the destructor.
 */
#include "ui/shorts/ClipsView.h"

#include "app/AppModel.h"
#include "editor/SourcePlayer.h"
#include "ui/home/Spinner.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/inspector/ToolbarIconButton.h"
#include "ui/shorts/ClipList.h"
#include "ui/shorts/PreviewPane.h"
#include "ui/theme/PrimaryActionButton.h"
#include "ui/theme/Theme.h"
#include "ui/theme/WindowChrome.h"
#include "ui/theme/SegmentedLook.h"

#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt::ui {
namespace {

// Passed to the SourcePlayer constructor; 640 by 360 is a 16:9 shape.
constexpr QSize kPreviewPictures{640, 360};

// The bottom bar: a hairline along its top edge.
class BottomBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the one-pixel top line is painted; the rest of the bar is left unpainted here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), QColor(Theme::hairline));
    }
};

}  // namespace

// Zero gives the prompt; any other count, e.g. 3, gives "3 selected".
QString ClipsView::countText(std::size_t chosen)
{
    return chosen == 0 ? tr("Pick at least one moment") : tr("%1 selected").arg(chosen);
}

// The plural form applies from 2 up: 0 or 1 gives "Create Short", and 3 gives "Create 3 Shorts".
QString ClipsView::createTitle(std::size_t chosen)
{
    return chosen >= 2 ? tr("Create %1 Shorts").arg(chosen) : tr("Create Short");
}

// The player is made before the picker so that both the picker and the preview's frame callback
// can share it.
ClipsView::ClipsView(AppModel& app, Project source, bool soundDevice, QWidget* parent)
    : QWidget(parent), player_(std::make_shared<SourcePlayer>(kPreviewPictures, soundDevice))
{
    ShortsPicker::Services services = ShortsPicker::defaultServices();
    // Frames come from AppModel::frame and are scaled to fit a side-by-side square, keeping the
    // aspect ratio. A 1920x1080 frame at side 200 becomes 200x112. A missing frame is returned as
    // empty.
    services.frame = [](const std::string& path, double seconds, int side) -> std::optional<QImage> {
        auto picture = AppModel::frame(path, seconds);
        if (picture) *picture = picture->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return picture;
    };
    // These services capture app by reference, so the AppModel must outlive the picker.
    services.leave = [&app](const std::optional<Project>& project) { app.closeClips(project); };
    services.create = [&app](const std::vector<ClipFinder::Clip>& clips, const Project& from, std::function<void()> done) {
        app.createShorts(clips, from, std::move(done));
    };
    // The source is moved in; from here on the view reads it back through picker_->source().
    picker_ = std::make_unique<ShortsPicker>(std::move(source), player_, std::move(services));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar());
    auto* main = new QHBoxLayout;
    main->setContentsMargins(16, 6, 16, 0);
    main->setSpacing(16);
    list_ = new ClipList(*picker_, this);
    // The list takes all the spare width, while the preview keeps its own width and aligns to the
    // top.
    main->addWidget(list_, 1);
    // The callback holds its own copy of the shared_ptr, so the player lives as long as the
    // preview keeps the callback.
    preview_ = new PreviewPane(*picker_, [player = player_] { return player->frame(); }, this);
    main->addWidget(preview_, 0, Qt::AlignTop);
    column->addLayout(main, 1);
    column->addWidget(bottomBar());

    connect(picker_.get(), &ShortsPicker::chosenChanged, this, &ClipsView::showChoice);
    connect(picker_.get(), &ShortsPicker::creatingChanged, this, &ClipsView::showCreating);
    // Indexes lengths_ by the length's integer value, the same index titleBar used when storing
    // each segment.
    connect(picker_.get(), &ShortsPicker::lengthChanged, this, [this] {
        lengths_[int(picker_->length())]->setChecked(true);
    });
    // Called once here so the count, the create button, the spinner and the enabled states match
    // the picker before any signal arrives.
    showChoice();
    showCreating();
}

// The picker is stopped in the destructor body, before any member is destroyed.
ClipsView::~ClipsView() { picker_->stop(); }

void ClipsView::showEvent(QShowEvent*)
{
    // Starting waits for the first show rather than construction, and started_ keeps later shows,
    // e.g. after a hide, from starting it again.
    if (started_) return;
    started_ = true;
    picker_->start();
}

// Builds the leading and trailing halves, both parented to the view, and hands them to TitleBar.
QWidget* ClipsView::titleBar()
{
    auto* leading = new QWidget(this);
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* back = new ToolbarIconButton(QStringLiteral("\u2039"), leading);
    back->setMinimumSize(24, 24);
    QFont glyph = back->font();
    glyph.setPointSizeF(16);
    glyph.setWeight(QFont::DemiBold);
    back->setFont(glyph);
    back->setToolTip(tr("Back to your projects"));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QAbstractButton::clicked, this, [this] { picker_->back(); });
    back_ = back;
    row->addWidget(back);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(kit::label(tr("Shorts from this video"), 13, QFont::DemiBold, Theme::ink, leading));
    const Project& source = picker_->source();
    auto* subtitle = kit::label(QString(), 11, QFont::Normal, Theme::secondaryText, leading);
    const QString full = QString::fromStdString(source.name) + QStringLiteral(" \u00b7 ") + formatTime(source.sourceDuration);
    // Middle elision at 420 pixels keeps both the start of the name and the duration visible; the
    // tooltip carries the full text.
    subtitle->setText(subtitle->fontMetrics().elidedText(full, Qt::ElideMiddle, 420));
    subtitle->setToolTip(full);
    titles->addWidget(subtitle);
    row->addLayout(titles);

    auto* trailing = new QWidget(this);
    auto* right = new QHBoxLayout(trailing);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    right->addWidget(kit::label(tr("Length"), 12, QFont::Normal, Theme::secondaryText, trailing));
    auto* group = new QButtonGroup(trailing);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    // One checkable segment per ClipFinder length, labelled with its raw value. The QButtonGroup
    // is exclusive by default, so only one segment stays checked.
    for (ClipFinder::Length length : ClipFinder::allLengths) {
        auto* segment = new QToolButton(trailing);
        segment->setText(QString::fromStdString(std::string(ClipFinder::rawValue(length))));
        segment->setCheckable(true);
        segment->setChecked(length == picker_->length());
        segment->setAutoRaise(false);
        segment->setFocusPolicy(Qt::NoFocus);
        QFont small = segment->font();
        small.setPointSizeF(11);
        segment->setFont(small);
        group->addButton(segment);
        // A click only asks the picker; the checked state is then kept in step by the
        // lengthChanged handler in the constructor.
        connect(segment, &QToolButton::clicked, this, [this, length] { picker_->setLength(length); });
        lengths_[int(length)] = segment;
        segments->addWidget(segment);
    }
    SegmentedLook::apply(*group);
    right->addLayout(segments);
    return new TitleBar(leading, trailing, this);
}

QWidget* ClipsView::bottomBar()
{
    auto* bar = new BottomBar(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    whole_ = new QPushButton(tr("Edit the Whole Video"), bar);
    whole_->setMinimumHeight(32);
    // No button takes the keyboard, so Space always reaches the preview.
    whole_->setFocusPolicy(Qt::NoFocus);
    connect(whole_, &QPushButton::clicked, this, [this] { picker_->editWholeVideo(); });
    row->addWidget(whole_);
    row->addStretch(1);
    spinner_ = new Spinner(14, bar);
    row->addWidget(spinner_);
    count_ = kit::label(QString(), 12, QFont::Normal, Theme::secondaryText, bar);
    row->addWidget(count_);
    // Starts with the title for zero choices; showChoice replaces it.
    auto* create = new PrimaryActionButton(createTitle(0), 0, [this] { picker_->create(); }, bar);
    // The opacity effect lets showChoice dim the button to half when nothing is chosen; showChoice
    // casts graphicsEffect() back to this type.
    create->setGraphicsEffect(new QGraphicsOpacityEffect(create));
    create->setFocusPolicy(Qt::NoFocus);
    create_ = create;
    row->addWidget(create_);
    // Both the main Return key and the keypad Enter key call create on the picker directly,
    // without going through the button.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, [this] { picker_->create(); });
    auto* enterKey = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    connect(enterKey, &QShortcut::activated, this, [this] { picker_->create(); });
    return bar;
}

void ClipsView::showChoice()
{
    const std::size_t n = picker_->chosen().size();
    count_->setText(countText(n));
    create_->setText(createTitle(n));
    // Lets the layout resize the button when its text grows, e.g. to "Create 12 Shorts".
    create_->updateGeometry();
    static_cast<QGraphicsOpacityEffect*>(create_->graphicsEffect())->setOpacity(n == 0 ? 0.5 : 1.0);
    // Enabled only with at least one choice and no creation running. showCreating calls this
    // method, so both conditions refresh together.
    create_->setEnabled(n > 0 && !picker_->creating());
}

// While creating, disables the back button, the whole-video button and every length segment, then
// reruns showChoice for the create button.
void ClipsView::showCreating()
{
    const bool creating = picker_->creating();
    spinner_->setVisible(creating);
    back_->setEnabled(!creating);
    whole_->setEnabled(!creating);
    for (QToolButton* segment : lengths_) segment->setEnabled(!creating);
    showChoice();
}

}  // namespace vt::ui
