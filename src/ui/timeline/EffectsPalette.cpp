/*
 * Builds a panel of motion effect chips in two titled groups, each laid out as a three-column
 * grid, followed by a wrapped hint line. Clicking a chip places its effect at the editor's current
 * time and then calls the done callback. Each chip also carries a timeline payload for that
 * effect. popup wraps a palette in a self-deleting Qt::Popup frame and sizes it from the palette.
 * It then moves the frame to the point the caller's place function returns for that size; done
 * closes that frame.
 */
#include "ui/timeline/EffectsPalette.h"

#include "editor/EditorModel.h"
#include "ui/inspector/KitText.h"
#include "ui/theme/Theme.h"
#include "ui/timeline/PaletteChip.h"
#include "ui/timeline/TimelineMetrics.h"
#include "ui/timeline/TimelinePayload.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vt {

namespace {

using K = MotionEffect::Kind;
// The order of each array is the chip order, row by row, three per row: the five camera effects
// fill one row of 3 and one of 2.
constexpr std::array camera{K::zoomIn, K::zoomOut, K::punchIn, K::pop, K::shake};
constexpr std::array looks{K::fadeIn, K::fadeOut, K::flash, K::blurIn, K::blackWhite, K::glitch};

}  // namespace

EffectsPalette::EffectsPalette(EditorModel& editor, std::function<void()> done, QWidget* parent) : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    int widestChip = 0;
    // widestChip is captured by reference and grows across both groups, so the final width
    // accounts for every chip.
    const auto group = [&](const QString& title, const auto& kinds) {
        auto* box = new QVBoxLayout;
        box->setSpacing(6);
        box->addWidget(ui::kit::label(title, 11, QFont::DemiBold, Theme::secondaryText, this));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        int i = 0;
        for (K kind : kinds) {
            auto* chip = new PaletteChip(QString::fromUtf8(json::enumText(kind)), QString::fromUtf8(icon(kind)),
                                         TimelineTint::motion(), PaletteChip::Look::palette,
                                         TimelinePayload::motion(kind), this);
            chip->setToolTip(QString::fromUtf8(blurb(kind)));
            // editor is captured by reference, so it must outlive the chips; done is copied into
            // each chip's handler.
            connect(chip, &QAbstractButton::clicked, this, [&editor, done, kind] {
                editor.place(TimelinePayload::motion(kind), editor.currentTime());
                if (done) done();
            });
            widestChip = std::max(widestChip, chip->minimumSizeHint().width());
            // Chips go row-major: the fifth chip, i = 4, lands in row 1, column 1.
            grid->addWidget(chip, i / 3, i % 3);
            ++i;
        }
        // Equal stretch makes the three columns share the width evenly, even in a row with fewer
        // chips.
        for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
        box->addLayout(grid);
        column->addLayout(box);
    };
    group(QStringLiteral("Camera"), camera);
    group(QStringLiteral("Look"), looks);
    auto* hint = ui::kit::label(QStringLiteral("Click to add at the playhead, or drag onto the timeline."), 11, QFont::Normal,
                                Theme::secondaryText, this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    // 330 wide, or wider where the system font needs more for the longest
    // title to show whole on its chip.
    setFixedWidth(std::max(330, 14 + 3 * widestChip + 2 * 6 + 14));
}

void EffectsPalette::popup(EditorModel& editor, QWidget* owner, const std::function<QPoint(QSize)>& place)
{
    auto* frame = new QFrame(owner, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The palette is a child of the frame, so WA_DeleteOnClose on the frame frees both, whether
    // done closes it or a click outside dismisses the popup.
    auto* palette = new EffectsPalette(editor, [frame] { frame->close(); }, frame);
    // The palette's own width, and the height its wrapped hint needs there.
    const QSize size(palette->width() > 0 && palette->minimumWidth() == palette->maximumWidth() ? palette->minimumWidth() : palette->sizeHint().width(),
                     palette->hasHeightForWidth() ? palette->heightForWidth(palette->minimumWidth()) : palette->sizeHint().height());
    // The frame takes its final size before place is asked for a position, so place sees the size
    // the popup really has.
    frame->resize(size);
    frame->move(place(size));
    frame->show();
}

}  // namespace vt
