#include "ui/home/ScrollingPage.h"

#include "ui/inspector/PanelWheel.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace vt {
namespace {

// A page area that decides its scroll bar itself. Left to itself a scroll
// area judges a page whose text wraps at the width it has now, so a bar that
// once showed keeps the page narrow enough to seem to need it, or stays shown
// with nothing to scroll. Here the page is measured at the area's full width:
// the bar shows only when the page is taller than the room even there, and
// then it is taller still beside the bar. A page that is only a little taller
// first gives up to half of its top and bottom margins, empty room that is
// no loss, rather than scroll a few pixels.
class PageArea : public QScrollArea {
public:
    explicit PageArea(QWidget* parent) : QScrollArea(parent)
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->installEventFilter(this);
    }

    void setPage(QWidget* page)
    {
        setWidget(page);
        page->installEventFilter(this);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) fit();
        return QScrollArea::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) fit();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // The page's height at `width`, as the area sizes it, with `margins`
    // above and below in place of the layout's own.
    int pageHeight(const QLayout& layout, int width, int margins) const
    {
        const QMargins own = layout.contentsMargins();
        int height = widget()->minimumSizeHint().height();
        if (layout.hasHeightForWidth()) height = std::max(height, layout.totalHeightForWidth(width));
        return height - own.top() - own.bottom() + margins;
    }

    void fit()
    {
        QLayout* layout = widget() ? widget()->layout() : nullptr;
        if (!layout) return;
        if (!designed_) designed_ = layout->contentsMargins();
        const QSize room = contentsRect().size();  // the whole area, no bar beside the page
        const int full = designed_->top() + designed_->bottom();
        const int over = pageHeight(*layout, room.width(), full) - room.height();
        const int give = over > 0 && over <= full / 2 ? over : 0;
        const int top = designed_->top() - give / 2;
        layout->setContentsMargins(designed_->left(), top, designed_->right(), full - give - top);
        const auto policy = over > give ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
    }

    std::optional<QMargins> designed_;  // the margins the page was laid out with
};

}  // namespace

QWidget* scrollingBody(QWidget& owner, QBoxLayout& page)
{
    auto* scroll = new PageArea(&owner);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The screen's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    scroll->setPage(body);
    body->setAutoFillBackground(false);  // after setWidget, which turns it on
    // The wheel scrolls the page over a pop-up menu on it too, rather than
    // changing a choice the pointer passes over.
    ui::PanelWheel::guard(*scroll);
    page.addWidget(scroll, 1);
    return body;
}

}  // namespace vt
