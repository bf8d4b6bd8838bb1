// A label shortened in its middle keeps as much of the text's start and end
// as its room holds, cuts only between whole characters, whatever the
// script, and shows a text that fits whole.
#include "ui/theme/TextFitting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

bool isBoundary(const QString& text, qsizetype position)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(position);
    return graphemes.isAtBoundary();
}

// The grapheme boundary after (or, with `back`, before) `position`.
qsizetype nextBoundary(const QString& text, qsizetype position, bool back = false)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(position);
    return back ? graphemes.toPreviousBoundary() : graphemes.toNextBoundary();
}

TEST(ElidedLabel, MiddleElisionKeepsWholeCharactersAndFillsItsRoom)
{
    const QString ellipsis = QStringLiteral("\u2026");
    const QString texts[] = {
        QStringLiteral("talk20-9f8e7d6c5b4a39281706f5e4d3c2b1a0-final-cut-captioned-c60.mp4"),
        QStringLiteral("cafe\u0301-cre\u0300me-bru\u0302le\u0301e-re\u0301sume\u0301-na\u0131\u0308ve.mp4"),  // combining marks
        QStringLiteral("動画ファイルの名前がとても長い場合の書き出し結果.mp4"),
        QStringLiteral("\U0001F3AC\U0001F3A5\U0001F4F9\U0001F39E\U0001F3AC\U0001F3A5\U0001F4F9\U0001F39E-clip.mp4"),  // surrogate pairs
        QStringLiteral("שלום-עולם-קובץ-וידאו-ארוך-מאוד.mp4"),
        QStringLiteral("हिंदी-वीडियो-फ़ाइल-का-लंबा-नाम.mp4"),
    };
    for (const QString& full : texts) {
        ElidedLabel label(Qt::ElideMiddle);
        label.setFullText(full);
        label.show();
        const QFontMetricsF metrics(label.font());
        const double fullWidth = metrics.horizontalAdvance(full);
        for (const double part : {0.75, 0.5, 0.2}) {
            const int room = int(fullWidth * part);
            SCOPED_TRACE(full.toStdString() + " in " + std::to_string(room));
            label.resize(room, label.height());
            const QString shown = label.text();
            const qsizetype cut = shown.indexOf(ellipsis);
            ASSERT_GE(cut, 0) << shown.toStdString();
            const QString head = shown.left(cut), tail = shown.mid(cut + 1);
            ASSERT_TRUE(full.startsWith(head) && full.endsWith(tail)) << shown.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(shown), room) << shown.toStdString();
            EXPECT_TRUE(isBoundary(full, head.size()) && isBoundary(full, full.size() - tail.size())) << shown.toStdString();
            // No whole character more fits at either end.
            if (head.size() + tail.size() < full.size()) {
                const QString longerHead = full.left(nextBoundary(full, head.size())) + ellipsis + tail;
                const QString longerTail = head + ellipsis + full.mid(nextBoundary(full, full.size() - tail.size(), true));
                EXPECT_GT(metrics.horizontalAdvance(longerHead), room) << longerHead.toStdString();
                EXPECT_GT(metrics.horizontalAdvance(longerTail), room) << longerTail.toStdString();
            }
        }
        label.resize(int(std::ceil(fullWidth)), label.height());
        EXPECT_EQ(label.text(), full);
    }
}

// Too little room for even the ellipsis shows nothing rather than a cut
// one; no text shows no ellipsis; one character too wide shows the ellipsis.
TEST(ElidedLabel, MiddleElisionInTheLeastRoom)
{
    ElidedLabel label(Qt::ElideMiddle);
    label.show();
    const QFontMetricsF metrics(label.font());
    label.setFullText({});
    label.resize(0, label.height());
    EXPECT_EQ(label.text(), QString());
    label.setFullText(QStringLiteral("W"));
    label.resize(int(metrics.horizontalAdvance(QStringLiteral("W"))) - 1, label.height());
    EXPECT_LE(metrics.horizontalAdvance(label.text()), label.width()) << label.text().toStdString();
    label.setFullText(QStringLiteral("a-long-file-name.mp4"));
    label.resize(int(metrics.horizontalAdvance(QStringLiteral("\u2026"))) - 1, label.height());
    EXPECT_EQ(label.text(), QString());
}

}  // namespace
}  // namespace vt
