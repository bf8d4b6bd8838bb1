/*
 * Shows the editor's transcript as a scrolled column of laid-out paragraphs and turns pointer
 * input into model calls. Every model signal it listens to runs the same refresh. First,
 * followStrikes compares each word's cut-or-trimmed state with the last pass and starts one
 * animation for the words that changed together. Then relayout lets each ParagraphView lay itself
 * out, stacks their tops in tops_, sets the scroll range and repositions the inline word field.
 * paintEvent and wordAt both binary-search tops_ for the paragraph under a y. Chips take their
 * strike amount from the running animations.
 */
#include "ui/editor/WordList.h"

#include "editor/EditorModel.h"
#include "ui/editor/ScrollFollow.h"
#include "ui/editor/InlineWordField.h"
#include "ui/theme/OpenPanel.h"
#include "ui/theme/Motion.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vt::ui {

WordList::WordList(EditorModel& editor, std::function<void()> focusPanel, QWidget* parent)
    : QAbstractScrollArea(parent), editor_(editor), focusPanel_(std::move(focusPanel)),
      chooseFile_([this](const std::string& message, const std::vector<std::string>& patterns) -> std::optional<std::string> {
          // The patterns become one space-separated filter; an empty path means the dialog was
          // cancelled.
          QStringList globs;
          for (const std::string& pattern : patterns) globs << QString::fromStdString(pattern);
          const QString path = OpenPanel::chooseFile(this, QString::fromStdString(message),
                                                     tr("Videos and photos (%1)").arg(globs.join(' ')), OpenPanel::Kind::video);
          if (path.isEmpty()) return std::nullopt;
          return path.toStdString();
      })
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An always-shown bar keeps the viewport's width the same whether or not the text overflows,
    // so the width relayout wraps to does not depend on the content's own height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Strikes are compared before the layout and repaint, so a new animation is already running
    // when the chips are next drawn.
    auto refresh = [this] {
        followStrikes();
        relayout();
        viewport()->update();
    };

    for (auto signal : {&EditorModel::paragraphsChanged, &EditorModel::selectionChanged, &EditorModel::groupOfWordChanged,
                        &EditorModel::trimmedWordIDsChanged, &EditorModel::brollWordIDsChanged,
                        &EditorModel::editingWordIDChanged, &EditorModel::editDraftChanged, &EditorModel::projectChanged})
        connect(&editor, signal, this, refresh);
    connect(&editor, &EditorModel::activeWordIDChanged, this, [this, refresh] {
        refresh();
        // The scroll follows the spoken word, animated, only while playing; when paused, a new
        // active word leaves the scroll alone.
        if (editor_.isPlaying()) followActiveWord(true);
    });
    // With no states known yet, this first pass only records them, so nothing animates when the
    // list first appears.
    followStrikes();
    relayout();
}

// Runs after every change the list hears of, so it costs a pass over the
// words: positions are compared while no word came or went, and only an
// edit that moved them looks the old states up by id.
void WordList::followStrikes()
{
    const auto& words = editor_.transcript();
    const auto& trimmed = editor_.trimmedWordIDs();
    std::vector<char> now(words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        now[i] = words[i].deleted || (!trimmed.empty() && trimmed.contains(words[i].id));
    // True when the transcript holds the same ids in the same order as last time, so states can be
    // compared by position.
    const bool samePlaces = struckIDs_.size() == words.size()
                         && std::equal(words.begin(), words.end(), struckIDs_.begin(),
                                       [](const Word& w, const Uuid& id) { return w.id == id; });
    StrikeBatch batch{nullptr, {}};
    const auto follow = [&](const Uuid& id, bool before, bool struck) {
        // Unchanged words, and any word while motion is reduced, start nothing; such a word simply
        // draws in its new state.
        if (before == struck || Motion::reduced()) return;
        // A word still mid-animation starts from where it is: one at 0.4 on its way to struck that
        // is then restored runs 0.4 → 0 instead of jumping.
        const double from = strikeProgress(id).value_or(before ? 1 : 0);
        // Removing the word from older batches leaves each id in at most one batch, so
        // strikeProgress finds a single source.
        for (StrikeBatch& older : striking_) older.words.erase(id);
        batch.words[id] = {from, struck ? 1 : 0};
    };
    if (strikesKnown_ && samePlaces) {
        for (std::size_t i = 0; i < words.size(); ++i) follow(words[i].id, struck_[i], now[i]);
    } else if (strikesKnown_) {
        std::unordered_map<Uuid, bool> before;
        before.reserve(struckIDs_.size());
        for (std::size_t i = 0; i < struckIDs_.size(); ++i) before.emplace(struckIDs_[i], struck_[i]);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (const auto it = before.find(words[i].id); it != before.end()) follow(words[i].id, it->second, now[i]);
    }
    // The id list is rebuilt only when the order changed.
    if (!samePlaces) {
        struckIDs_.clear();
        struckIDs_.reserve(words.size());
        for (const Word& w : words) struckIDs_.push_back(w.id);
    }
    strikesKnown_ = true;
    struck_ = std::move(now);
    if (batch.words.empty()) return;
    batch.run = new QVariantAnimation(this);
    batch.run->setStartValue(0.0);
    batch.run->setEndValue(1.0);
    batch.run->setDuration(strikeMs);
    batch.run->setEasingCurve(QEasingCurve::OutQuad);
    connect(batch.run, &QVariantAnimation::valueChanged, viewport(), [this] { viewport()->update(); });
    QVariantAnimation* run = batch.run;
    // When the animation ends, its batch is dropped and the animation is deleted later; the
    // repaint then draws every word from the model's state.
    connect(run, &QVariantAnimation::finished, this, [this, run] {
        std::erase_if(striking_, [run](const StrikeBatch& b) { return b.run == run; });
        run->deleteLater();
        viewport()->update();
    });
    striking_.push_back(std::move(batch));
    run->start();
}

std::optional<double> WordList::strikeProgress(const Uuid& id) const
{
    for (const StrikeBatch& batch : striking_) {
        const auto it = batch.words.find(id);
        if (it == batch.words.end()) continue;
        // The eased value t blends from → to: a batch running 0 → 1 at t = 0.25 gives 0.25.
        const double t = batch.run->currentValue().toDouble();
        return it->second.first + (it->second.second - it->second.first) * t;
    }
    return std::nullopt;
}

double WordList::strikeOf(std::size_t index) const
{
    const auto& words = editor_.transcript();
    if (index >= words.size()) return 0;
    const Word& w = words[index];
    // An index out of range reads as plain. Otherwise the result is the animation's value, or else
    // 1 for cut or trimmed words and 0 for the rest.
    return strikeProgress(w.id).value_or(w.deleted || editor_.trimmedWordIDs().contains(w.id) ? 1 : 0);
}

void WordList::relayout()
{
    const auto& paragraphs = editor_.paragraphs();
    // At least one pixel of width, even in a viewport narrower than the padding.
    const double width = std::max(1.0, viewport()->width() - 2 * padX);
    views_.resize(paragraphs.size());
    tops_.resize(paragraphs.size());
    lastRelayouts_ = 0;
    double y = padY;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // layout returns true only when the paragraph was laid out again, so reused paragraphs are
        // not counted.
        if (views_[i].layout(editor_, paragraphs[i].range(), width)) ++lastRelayouts_;
        tops_[i] = y;
        // Spacing goes between paragraphs, not after the last one: heights 40 and 60 give tops of
        // 6 and 58 and a content height of 6 + 40 + 12 + 60 + 6 = 124.
        y += views_[i].height() + (i + 1 < paragraphs.size() ? spacing : 0);
    }
    contentHeight_ = y + padY;
    verticalScrollBar()->setPageStep(viewport()->height());
    setLineStep(*verticalScrollBar(), WordChip{}.size().height() + ParagraphView::lineSpacing);
    // The scroll range is the content's overflow, rounded up and never below 0; 124 in a 100-pixel
    // viewport scrolls up to 24.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(contentHeight_)) - viewport()->height()));
    // The field follows the new rects.
    syncField();
}

std::optional<std::size_t> WordList::paragraphOf(std::size_t wordIndex) const
{
    const auto& paragraphs = editor_.paragraphs();
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        if (paragraphs[i].range().contains(wordIndex)) return i;
    return std::nullopt;
}

std::optional<QRectF> WordList::wordRect(std::size_t index) const
{
    const auto p = paragraphOf(index);
    // Also none while views_ lags behind the model's paragraphs.
    if (!p || *p >= views_.size()) return std::nullopt;
    const ParagraphView& view = views_[*p];
    if (index < view.range().lower || index >= view.range().upper) return std::nullopt;
    // Paragraph rects are local; padX and the paragraph's top bring them into content coordinates.
    return view.rects()[index - view.range().lower].translated(padX, tops_[*p]);
}

std::optional<QPoint> WordList::wordCenter(std::size_t index) const
{
    const auto r = wordRect(index);
    if (!r) return std::nullopt;
    return r->center().toPoint() - QPoint(0, verticalScrollBar()->value());
}

std::optional<std::size_t> WordList::wordAt(QPoint viewportPoint) const
{
    const QPointF p(viewportPoint.x() - padX, viewportPoint.y() + verticalScrollBar()->value());
    // upper_bound finds the first paragraph starting below y, so the one before it is the
    // paragraph under y; a point above the first top hits nothing.
    auto it = std::upper_bound(tops_.begin(), tops_.end(), p.y());
    if (it == tops_.begin()) return std::nullopt;
    const auto i = static_cast<std::size_t>(std::prev(it) - tops_.begin());
    return views_[i].indexAt(p - QPointF(0, tops_[i]));
}

void WordList::revealWord(std::size_t index)
{
    const auto line = wordRect(index);
    if (!line) return;
    const double top = verticalScrollBar()->value(), view = viewport()->height();
    // A line wholly in view leaves the scroll where it is; otherwise the line is centred without
    // animation.
    if (line->top() >= top && line->bottom() <= top + view) return;
    scrollToCentre(verticalScrollBar(), line->center().y(), view, false, scroll_);
}

void WordList::syncField()
{
    const auto& editing = editor_.editingWordID();
    std::optional<QRectF> at;
    if (editing) {
        const auto& words = editor_.transcript();
        for (std::size_t i = 0; i < words.size() && !at; ++i)
            if (words[i].id == *editing) at = wordRect(i);
    }
    // The field is dropped when editing ends, when the word is not laid out, or when editing moved
    // to another word; a new one is then made for the word being edited now.
    if (field_ && (!at || field_->wordID() != *editing)) {
        field_->hide();
        field_->deleteLater();
        field_ = nullptr;
    }
    if (!at) return;
    if (!field_) {
        field_ = new InlineWordField(editor_, *editing, viewport());
        field_->show();
    }
    // The content rect is shifted by the scroll into viewport coordinates.
    field_->setGeometry(at->translated(0, -verticalScrollBar()->value()).toRect());
}

void WordList::paintEvent(QPaintEvent*)
{
    followOnShow_ = false;  // on screen at its size: the user's scrolling counts from now on
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    painter.translate(padX, -top);
    auto first = std::upper_bound(tops_.begin(), tops_.end(), top);
    // Painting starts at the paragraph containing the scroll top, or at the first one when the top
    // is above all of them.
    std::size_t i = first == tops_.begin() ? 0 : static_cast<std::size_t>(std::prev(first) - tops_.begin());
    const auto& editing = editor_.editingWordID();
    const auto& words = editor_.transcript();
    for (; i < views_.size() && tops_[i] < bottom; ++i) {
        const ParagraphView& view = views_[i];
        for (std::size_t k = 0; k < view.rects().size(); ++k) {
            const std::size_t index = view.range().lower + k;
            const QRectF r = view.rects()[k].translated(0, tops_[i]);
            // The 4-pixel slack keeps a chip painted while its marker line, which hangs just below
            // it, may still show. The word being edited is left to its field.
            if (r.bottom() + 4 < top || r.top() > bottom || (editing && words[index].id == *editing)) continue;
            WordChip chip = ParagraphView::chip(editor_, view.range(), index);
            // nullopt when no running batch covers the word.
            chip.struckAmount = strikeProgress(words[index].id);
            chip.paint(painter, r);
        }
    }
}

void WordList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Lays out again at the new width; until the list is first drawn, each resize also re-centres
    // the spoken word.
    relayout();
    if (followOnShow_) followActiveWord(false);
}

void WordList::scrollContentsBy(int, int)
{
    // Paint and the field read the scroll value directly, so the deltas are not needed;
    // repositioning the field and repainting is enough.
    syncField();
    viewport()->update();
}

void WordList::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class, and a press between words does nothing. The panel gets
    // the keyboard before the selection changes, and the click's modifiers are passed on to
    // select.
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const auto index = wordAt(event->position().toPoint());
    if (!index) return;
    if (focusPanel_) focusPanel_();
    editor_.select(editor_.transcript()[*index].id, event->modifiers());
}

void WordList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const auto index = wordAt(event->position().toPoint());
    // Only a left double click on a word starts retyping it.
    if (!index || event->button() != Qt::LeftButton) return;
    editor_.beginEdit(editor_.transcript()[*index].id);
}

QMenu* WordList::contextMenu(std::size_t index)
{
    const Word word = editor_.transcript()[index];
    const Uuid id = word.id;
    const std::set<Uuid> selection = editor_.selection();
    // Cut and B-roll act on the whole selection when the clicked word is part of it, and otherwise
    // on that word alone. Edit, emphasis and break always act on the clicked word, and each label
    // follows the clicked word's state.
    const std::set<Uuid> target = selection.contains(id) ? selection : std::set<Uuid>{id};
    auto* menu = new QMenu(this);
    // The menu deletes itself when closed, so each call leaves nothing behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Edit Word"), this, [this, id] { editor_.beginEdit(id); });
    menu->addAction(word.emphasized ? tr("Remove Emphasis") : tr("Emphasize"), this,
                    [this, id] { editor_.toggleEmphasis({id}); });
    menu->addAction(word.deleted ? tr("Restore") : tr("Cut from Video"), this,
                    [this, target] { editor_.toggleDelete(target); });
    menu->addAction(word.breakAfter ? tr("Remove Caption Break") : tr("New Caption After This Word"), this,
                    [this, id] { editor_.toggleBreak(id); });
    const bool overSelection = selection.contains(id) && selection.size() >= 2;
    menu->addAction((overSelection ? tr("Add B-roll Over Selection") : tr("Add B-roll Over This Word")) + QStringLiteral("…"),
                    this, [this, target] {
                        // A cancelled choice adds nothing.
                        if (const auto path = EditorModel::pickBRollFile(chooseFile_)) editor_.addBRoll(*path, target);
                    });
    menu->addSeparator();
    // Seeks to the word first, then toggles playback.
    menu->addAction(tr("Play From Here"), this, [this, id] {
        editor_.seekToWord(id);
        editor_.togglePlay();
    });
    return menu;
}

void WordList::contextMenuEvent(QContextMenuEvent* event)
{
    const auto index = wordAt(event->pos());
    if (!index) return;
    contextMenu(*index)->popup(event->globalPos());
}

bool WordList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto index = wordAt(help->pos());
        // A tooltip over no word hides any shown text, and the event is consumed.
        if (!index) {
            QToolTip::hideText();
            return true;
        }
        const auto p = paragraphOf(*index);
        // wordAt found the index inside a paragraph, so paragraphOf finds it as well.
        const WordChip c = ParagraphView::chip(editor_, editor_.paragraphs()[*p].range(), *index);
        const auto r = wordRect(*index);
        // The marker line under the chip has its own help.
        const bool onMarker = r && help->pos().y() + verticalScrollBar()->value() > r->bottom() - 3;
        const QString text = onMarker && c.marker != WordChip::Marker::none ? c.markerHelp() : c.helpText();
        QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void WordList::wheelEvent(QWheelEvent* event)
{
    // Pixel scrolling is tried first; when scrollByPixels returns false, the base class handles
    // the wheel.
    if (!scrollByPixels(*verticalScrollBar(), *event)) QAbstractScrollArea::wheelEvent(event);
}

void WordList::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
    // A page of the dock's stack is shown before the stack gives it its
    // size (it keeps the one it had when it was last shown), so the scroll
    // to the spoken word is made again on every resize until it is drawn.
    followOnShow_ = true;
    followActiveWord(false);
}

void WordList::followActiveWord(bool animated)
{
    const auto& active = editor_.activeWordID();
    // Without an active word, or before its paragraph is laid out, the scroll stays where it is.
    if (!active) return;
    const auto& words = editor_.transcript();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].id != *active) continue;
        const auto p = paragraphOf(i);
        const auto line = wordRect(i);
        if (!p || *p >= views_.size() || !line) return;
        // A paragraph that fits is centred whole. In a taller one the spoken
        // word's line stays in view with a line's height to spare.
        const double view = viewport()->height(), height = views_[*p].height();
        // For example, a paragraph at top 1000 and 300 high in a 500-pixel view fits, so it is
        // centred at 1150.
        const double centre = tops_[*p] + height / 2;
        scrollToCentre(verticalScrollBar(),
                       height <= view ? centre : centreKeeping(centre, line->top(), line->bottom(), line->height(), view),
                       view, animated, scroll_);
        return;
    }
}

}  // namespace vt::ui
