#pragma once
// Room between a row's items that is there wherever the row has it and
// gives way where the row is short: the row's own spacing and margins are
// the least, and these spacers add the rest up to the usual look.

#include <QBoxLayout>
#include <QSpacerItem>

namespace vt {

// `width` more between the items either side, never wider. Where the row
// is short it shrinks along with the items that may narrow (the layout takes
// the shortfall from each alike), down to nothing before any item goes below
// its least.
inline void addGivingSpace(QBoxLayout& row, int width)
{
    row.addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Maximum, QSizePolicy::Minimum));
}

}  // namespace vt
