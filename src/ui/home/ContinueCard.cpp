/*
 * Builds a fixed-width card that offers to reopen one project. The card shows a phone-shaped
 * preview in the project's style, its name, and a summary line. Clicking the preview or pressing
 * the button calls the open callback, if one was given. The poster comes from the shared
 * PosterCache and is drawn again when the cache reports that this project's poster has loaded.
 */
#include "ui/home/ContinueCard.h"

#include "ui/home/PhonePreview.h"
#include "ui/home/PosterCache.h"
#include "ui/home/PosterCrop.h"
#include "ui/home/ProjectSort.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/theme/PrimaryActionButton.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vt {

ContinueCard::ContinueCard(Project project, std::function<void()> open, QWidget* parent)
    : ui::PanelCard(14, parent), project_(std::move(project)), open_(std::move(open))
{
    setFixedWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(ui::kit::label(tr("Continue editing"), 15, QFont::DemiBold, Theme::ink, this));
    preview_ = new PhonePreview(this);
    preview_->setFixedHeight(250);
    preview_->setCursor(Qt::PointingHandCursor);
    // The filter makes a left click on the preview open the project, just as the button does.
    preview_->installEventFilter(this);
    preview_->setStyle(project_.style);
    column->addWidget(preview_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    name_ = ui::kit::label(QString(), 13, QFont::DemiBold, Theme::ink, this);
    summary_ = ui::kit::label(QString(), 11.5, QFont::Normal, Theme::secondaryText, this);
    for (QLabel* line : {name_, summary_}) {
        line->setMinimumWidth(0);
        // The Ignored policy stops long text from asking for more width than the fixed card has.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        titles->addWidget(line);
    }
    // The card is 300 wide, less 20 margin on each side, which leaves 260. That is the same width
    // the button is given, and the text is shortened to it once, here.
    const int lineWidth = 300 - 40;
    name_->setText(name_->fontMetrics().elidedText(QString::fromStdString(project_.name), Qt::ElideRight, lineWidth));
    summary_->setText(summary_->fontMetrics().elidedText(summary(), Qt::ElideRight, lineWidth));
    column->addLayout(titles);
    button_ = new PrimaryActionButton(tr("Continue Editing"), 260, [this] {
        if (open_) open_();
    }, this);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    showPoster();
    // Posters load separately from the card, so a load for any other project's id is ignored.
    connect(&PosterCache::shared(), &PosterCache::loaded, this, [this](const QString& id) {
        if (id == QString::fromStdString(project_.id.text())) showPoster();
    });
}

QString ContinueCard::summary() const
{
    // Reads as the project's length, then its style name, then how long ago it was updated.
    return tr("%1 · %2 · %3").arg(ui::formatTime(project_.length()), QString::fromStdString(project_.style.name), relativeDate(project_.updatedAt));
}

// The phone stands for the project's vertical output: cut around the face
// only where the export follows it.
void ContinueCard::showPoster()
{
    // The face crop is used only in smart reframe mode; in every other mode the poster is shown
    // without one.
    const bool follows = project_.reframe == ReframeMode::smart;
    preview_->setPoster(PosterCache::shared().poster(project_.id), follows ? PosterCrop::faceOf(project_) : std::nullopt);
}

bool ContinueCard::eventFilter(QObject* watched, QEvent* event)
{
    // The left button's release on the preview opens the project and consumes the event. Anything
    // else goes to the base filter.
    if (watched == preview_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && open_) {
        open_();
        return true;
    }
    return ui::PanelCard::eventFilter(watched, event);
}

}  // namespace vt
