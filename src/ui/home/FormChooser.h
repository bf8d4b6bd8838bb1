#pragma once
// A compact single choice among many: a bordered button with the current
// name and an up-down chevron; pressing it opens a list of the options,
// topped by a search field once there are 13 or more. The row under the
// pointer is lit, and from the search field the arrow keys move the lit
// row, Return picks it and Escape closes the list. Picking a row writes its
// id and closes the list. The list opens below the button, or above it where
// the screen ends first, and keeps that side until it closes; its search
// field holds still while a search shortens the list, and only a list above
// its button, growing back when a search is cleared, moves it up. Typing
// lights the first row that matches. The search text stays for the next
// opening, where the chosen row, or else the first match, is lit.

#include "ui/home/ChooserButton.h"

#include <QFrame>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace vt {

struct ChooserOption {
    std::string id;
    std::string name;
};

class FormChooser : public ChooserButton {
    Q_OBJECT

public:
    FormChooser(QString title, QWidget* parent = nullptr);

    void setOptions(std::vector<ChooserOption> options);
    const std::vector<ChooserOption>& options() const { return options_; }
    void setSelection(const std::string& id);
    const std::string& selection() const { return selection_; }
    // The name of the first option with the selection's id, else the id.
    QString currentName() const;
    // The options passing the search text, in their order.
    std::vector<ChooserOption> shown() const;
    void setQuery(const QString& query);
    QString query() const { return query_; }

    // Opens or closes the list.
    void toggle();
    bool isOpen() const;
    QFrame* popup() const { return popup_; }
    QLineEdit* searchField() const { return search_; }
    // Its current row is the lit one, under the pointer or reached by the arrow keys.
    QListWidget* list() const { return list_; }
    // Picks the option with this id, as a click on its row does.
    void pick(const std::string& id);

signals:
    void picked(const std::string& id);

protected:
    QString shownName() const override { return currentName(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshLabel();
    void fillList();
    // The open list's height beside its rows: its edges and the search row
    // (none below 13 options).
    int chromeHeight() const;
    // The part of the screen the open list keeps to: below the button, or
    // above it where the screen ends first; shorter where neither side
    // holds the whole list.
    QRect openingBand() const;
    // Sizes the list to its rows within the band: below the button, at the
    // band's top; above, against the button, its top held while it shrinks.
    void place();
    // Lights the row `step` rows past the lit one; with none lit, past the chosen one.
    void moveLight(int step);
    bool takeKey(int key);

    QString title_;
    std::vector<ChooserOption> options_;
    std::string selection_;
    QString query_;
    QFrame* popup_;
    QLineEdit* search_;
    QWidget* searchRow_;
    QListWidget* list_;
    QRect band_;  // in screen coordinates; set on each opening
    int top_ = 0;  // the top of a list above its button, held while it is open
    bool pointerLit_ = false;  // the lit row is the pointer's, not one the keys lit
};

}  // namespace vt
