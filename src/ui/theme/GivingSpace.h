#pragma once
// Room between a row's items that is there wherever the row has it and
// goes first where the row is short: the row's own spacing and margins are
// the least, and these spacers add the rest up to the usual look.

#include <QBoxLayout>
#include <QSpacerItem>

namespace vt {

// `width` more between the items either side, shrinking to nothing before
// any of them does; never wider.
inline void addGivingSpace(QBoxLayout& row, int width)
{
    row.addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Maximum, QSizePolicy::Minimum));
}

}  // namespace vt
