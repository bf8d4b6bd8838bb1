#pragma once
// A row that lays its widgets side by side where its width holds them all
// at their least widths, and one below the other where it does not. It asks
// only for the width of its widest item, so a narrow window folds it
// instead of scrolling sideways; on a window wide enough it is a plain row.

#include <QBoxLayout>

namespace vt {

class FoldingRow : public QBoxLayout {
public:
    explicit FoldingRow(QWidget* parent = nullptr);

    bool folded() const { return direction() == TopToBottom; }

    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // The least inner width (margins left out) that holds the items side by side.
    int sideBySideWidth() const;
    // The inner height of the items at inner `width`, side by side or folded.
    int heightSideBySide(int width) const;
    int heightFolded(int width) const;
};

}  // namespace vt
