#pragma once
// A row that comes and goes with a value keeps its room while hidden, so
// the rows around it stay where they are: in a panel scrolled to its end,
// a slider turned across its default stays under the pointer. Hidden, it
// draws nothing and takes no click or key.

#include <QSizePolicy>
#include <QWidget>

namespace vt {

inline void keepRoomWhenHidden(QWidget& row)
{
    QSizePolicy policy = row.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    row.setSizePolicy(policy);
}

}  // namespace vt
