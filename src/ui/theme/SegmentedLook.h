#pragma once
// The one look of a row of checkable buttons that picks one of a few
// choices (Auto or Manual, H.264 or HEVC, the dock's three views, ...):
// the unchosen segments on a quiet ink fill, the chosen one filled with the
// accent and lettered in white, so the choice reads at a glance in the light
// and the dark look alike. A segment that cannot act shows fainter text,
// and a chosen one that cannot act a faded accent. The look follows the
// appearance while the buttons live. Main thread only.

#include <QAbstractButton>
#include <QButtonGroup>

#include <vector>

namespace vt::SegmentedLook {

// Styles `segments`, given left to right: rounded outer corners on the two
// ends, one hairline between neighbours. `sidePadding` is the room left and
// right of each title, in points.
void apply(const std::vector<QAbstractButton*>& segments, int sidePadding = 9);
// The buttons of `group`, in the order they were added.
inline void apply(const QButtonGroup& group, int sidePadding = 9)
{
    const QList<QAbstractButton*> buttons = group.buttons();
    SegmentedLook::apply(std::vector<QAbstractButton*>(buttons.begin(), buttons.end()), sidePadding);
}

}  // namespace vt::SegmentedLook
