/*
 * Runs the onboarding step that asks what language the videos are spoken in. It shows four answer
 * rows in a card, then a language menu or a caption-script toggle depending on the answer, the
 * Whisper model's ready note or download progress, and a footer whose Continue needs an answer. A
 * click on an answer goes through select, which writes the engine, Whisper language and caption
 * script to the AppModel. For any answer but English, select also starts the model download. The
 * model's change signals lead to refresh, which reads the model back and sets rows, menu, toggle
 * and progress from it; the step itself keeps only the lit answer and whether English waits for
 * the locale list.
 */
#include "ui/home/LanguageStep.h"

#include "speech/Locales.h"

#include "app/AppModel.h"
#include "app/AppSettings.h"
#include "speech/WhisperLanguage.h"
#include "ui/home/OnboardingFooter.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/PanelCard.h"
#include "ui/inspector/RowDivider.h"
#include "ui/theme/SegmentedLook.h"
#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The strings for one answer row: heading, explanation, round badge text and the engine tag on its
// right.
struct Answer {
    const char* title;
    const char* subtitle;
    const char* badge;
    const char* engine;
};

// Looked up by int(choice), so the array's order must follow Choice's values: English, Hinglish,
// Hindi, then another language.
const Answer& answer(LanguageStep::Choice choice)
{
    static const std::array<Answer, 4> answers{{
        {"English", "Fast, built into this computer", "Aa", displayName(TranscriptionEngine::apple).data()},
        {"Hinglish", "Hindi + English mix, in English letters", "Hi", "Whisper"},
        {"\u0939\u093F\u0902\u0926\u0940 Hindi", "Captions in Devanagari, or any Indian script", "\u0905", "Whisper"},
        {"Another language", "Marathi, Tamil, Bengali, Spanish and 15+ more", "\U0001F310", "Whisper"},
    }};
    return answers[int(choice)];
}

// `card` centred between stretches rather than by alignment, so its
// wrapped text gets the height it needs at the card's own width.
QHBoxLayout* centred(QWidget* card)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    return row;
}

// These ids are covered by answers of their own (en by English), so the menu of other languages
// leaves them out.
bool isMenuExcluded(const std::string& id) { return id == "hinglish" || id == "hindi" || id == "en"; }

// An answer: badge, title and subtitle, engine tag and mark.
class AnswerRow : public QPushButton {
public:
    AnswerRow(const Answer& a, QWidget* parent) : QPushButton(parent)
    {
        setCheckable(true);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        // Screen readers get the title and subtitle as one name, since the text sits in child
        // labels rather than in the button's own text.
        setAccessibleName(QString::fromUtf8(a.title) + QStringLiteral(", ") + QString::fromUtf8(a.subtitle));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        badge_ = ui::kit::label(QString::fromUtf8(a.badge), 13.5, QFont::DemiBold, Theme::ink, this);
        // 34 across, more where large text makes the badge's text wider.
        badgeSide_ = ui::kit::badgeSide(*badge_, 34);
        badge_->setFixedSize(badgeSide_, badgeSide_);
        badge_->setAlignment(Qt::AlignCenter);
        row->addWidget(badge_);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        // Wrapped where the card narrows to a narrow window, so the mark keeps its place.
        titles->addWidget(ui::kit::wrapLabel(QString::fromUtf8(a.title), 14, QFont::DemiBold, Theme::ink, this));
        titles->addWidget(ui::kit::wrapLabel(QString::fromUtf8(a.subtitle), 12, QFont::Normal, Theme::secondaryText, this));
        row->addLayout(titles);
        row->addStretch(1);
        row->addWidget(ui::kit::label(QString::fromUtf8(a.engine), 11, QFont::Normal, Theme::secondaryText, this));
        mark_ = ui::kit::label(QString(), 17, QFont::Normal, Theme::secondaryText, this);
        row->addWidget(mark_);
        // The labels let mouse events through, so a click anywhere on the row reaches the button.
        for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(this, &QPushButton::toggled, this, [this] { restyle(); });
        Appearances::follow(this, [this] { restyle(); });
    }

    // At least 64 high, and as tall as its two lines of text need in the
    // font at hand (a push button otherwise sizes itself for its own text).
    QSize sizeHint() const override { return layout()->totalSizeHint().expandedTo({0, 64}); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize().expandedTo({0, 64}); }
    // Gives a height for the given width so that wrapped titles in a narrowed card get room, never
    // less than 64.
    int heightForWidth(int width) const override { return std::max(64, layout()->totalHeightForWidth(width)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The base button painting is never called, so an unchecked row shows only its labels; a
        // checked one gets a rounded fill inset 4 at each side.
        if (!isChecked()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Theme::selected));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 8, 8);
    }

private:
    void restyle()
    {
        const bool on = isChecked();
        badge_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; }")
                                  .arg(QColor(on ? Theme::onInk : Theme::ink).name(), QColor(on ? Theme::accent : Theme::muted).name(QColor::HexArgb))
                                  .arg(badgeSide_ / 2));
        mark_->setText(on ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"));
        ui::kit::setTextColour(mark_, on ? Theme::ink : Theme::secondaryText);
    }

    QLabel* badge_;
    int badgeSide_ = 34;
    QLabel* mark_;
};

// The download's count, `share` of the model fetched (0 to 1).
QString percentText(double share)
{
    // The share is truncated, not rounded, so 0.999 reads 99% and only a full download reads 100%.
    // The context matches the class's tr(), so this text takes the same translations.
    return QCoreApplication::translate("vt::LanguageStep", "%1% of %2")
        .arg(static_cast<long long>(std::trunc(share * 100)))
        .arg(QStringLiteral("574 MB"));
}

}  // namespace

std::optional<std::string> LanguageStep::englishLocale(const std::vector<std::string>& locales, const std::string& current)
{
    // Prefers the locale equal to the system one when that is an English locale, else en-US, else
    // none; both sides are compared in normalised form. Example: a system locale normalising to
    // fr-FR skips the first loop and yields the en-US entry if the list has one.
    const std::string wanted = locales::normalised(current);
    for (const auto& id : locales)
        if (locales::normalised(id) == wanted && wanted.rfind("en", 0) == 0) return id;
    for (const auto& id : locales)
        if (locales::normalised(id) == "en-US") return id;
    return std::nullopt;
}

std::vector<std::string> LanguageStep::menuIDs(const std::string& current)
{
    // Every Whisper language except the excluded ones, in WhisperLanguage::all() order. An
    // excluded current id is appended last so the menu can still show it; e.g. a current id of
    // hindi gives the others, then hindi.
    std::vector<std::string> ids;
    for (const auto& row : WhisperLanguage::all())
        if (!isMenuExcluded(row.id)) ids.push_back(row.id);
    if (isMenuExcluded(current)) ids.push_back(current);
    return ids;
}

LanguageStep::LanguageStep(AppModel& app, std::function<void()> back, std::function<void()> next, std::optional<Choice> preview, QWidget* parent)
    : QWidget(parent), app_(app)
{
    // A locale list that arrives late completes the English answer, but only while it still waits
    // and English is still the lit answer.
    connect(&app_, &AppModel::localesChanged, this, [this] {
        if (englishAwaitsLocales_ && choice_ == Choice::english) applyEnglishLocale();
    });
    QVBoxLayout* content = stepColumn(*this, 22, tr("What do you speak in your videos?"),
                                      tr("This picks the right transcription engine. You can change it anytime on the home screen."));

    auto* list = new ui::PanelCard(12, this);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    // 560 wide, wider when large text needs it, narrower only where the
    // window is: the answers' text then wraps.
    rows->addSpacerItem(new QSpacerItem(560, 0, QSizePolicy::Preferred, QSizePolicy::Fixed));
    for (Choice c : choices) {
        // A divider goes before every row but the English one, which is taken to come first in
        // choices.
        if (c != Choice::english) rows->addWidget(new ui::RowDivider(list));
        rows_[int(c)] = new AnswerRow(answer(c), list);
        // Only a click applies an answer; setChecked from refresh does not emit clicked.
        connect(rows_[int(c)], &QPushButton::clicked, this, [this, c] { select(c); });
        rows->addWidget(rows_[int(c)]);
    }
    content->addLayout(centred(list));

    auto* extras = new QWidget(this);
    extras->setMinimumHeight(60);
    auto* extrasColumn = new QVBoxLayout(extras);
    extrasColumn->setContentsMargins(0, 0, 0, 0);
    extrasColumn->setSpacing(12);
    extrasColumn->setAlignment(Qt::AlignTop);  // each row centres itself

    menuRow_ = new QWidget(extras);
    auto* menuLayout = new QHBoxLayout(menuRow_);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(10);
    menuLayout->addWidget(ui::kit::label(tr("Language"), 13, QFont::Normal, Theme::secondaryText, menuRow_));
    menu_ = new QComboBox(menuRow_);
    menu_->setAccessibleName(tr("Language"));
    // The menu writes the chosen id to the model; whisperLanguageIDChanged, connected to refresh
    // below, then updates the step.
    connect(menu_, &QComboBox::activated, this, [this](int index) { app_.setWhisperLanguageID(menu_->itemData(index).toString().toStdString()); });
    menuLayout->addWidget(menu_);
    extrasColumn->addWidget(menuRow_, 0, Qt::AlignHCenter);

    scriptRow_ = new QWidget(extras);
    auto* scriptLayout = new QHBoxLayout(scriptRow_);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->setSpacing(10);
    scriptLayout->addWidget(ui::kit::label(tr("Captions in"), 13, QFont::Normal, Theme::secondaryText, scriptRow_));
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    const std::array<std::pair<const char*, const char*>, 2> scriptTags{{{"English letters", "latin"}, {"\u0939\u093F\u0902\u0926\u0940", "hindi"}}};
    for (int i = 0; i < 2; ++i) {
        scripts_[i] = new QPushButton(QString::fromUtf8(scriptTags[i].first), scriptRow_);
        scripts_[i]->setCheckable(true);
        segments->addWidget(scripts_[i]);
        // A click on the chosen segment unchecks it; the choice is the
        // model's, so it shows again as chosen.
        connect(scripts_[i], &QPushButton::clicked, this, [this, tag = scriptTags[i].second] {
            app_.setCaptionLanguageID(tag);
            refresh();
        });
    }
    // The app's one look of a choice among a few, so the chosen script
    // reads as chosen in the dark look too; two equal segments, 120 points
    // each or what the longer title needs where large text makes it wider.
    SegmentedLook::apply({scripts_[0], scripts_[1]});
    // Example: titles needing 96 and 132 give both segments 132; shorter ones give both 120.
    const int segment = std::max({120, scripts_[0]->sizeHint().width(), scripts_[1]->sizeHint().width()});
    for (QPushButton* script : scripts_) script->setFixedWidth(segment);
    scriptLayout->addLayout(segments);
    extrasColumn->addWidget(scriptRow_, 0, Qt::AlignHCenter);

    ready_ = ui::kit::label(QStringLiteral("\u2714 ") + tr("Whisper model ready · on this computer"), 12.5, QFont::Medium, Theme::secondaryText,
                            extras);
    extrasColumn->addWidget(ready_, 0, Qt::AlignHCenter);
    download_ = new ui::PanelCard(12, extras);
    auto* card = new QVBoxLayout(download_);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(6);
    // At least 320 wide, wider when its heading needs it.
    card->addSpacerItem(new QSpacerItem(320 - 2 * 14, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* head = new QHBoxLayout;
    head->addWidget(ui::kit::label(tr("Downloading Whisper model"), 12.5, QFont::Medium, Theme::ink, download_));
    head->addStretch(1);
    percent_ = ui::kit::label(QString(), 11.5, QFont::Normal, Theme::secondaryText, download_);
    // Room for the widest count from the start: a count that grows a digit
    // would otherwise be drawn cut until the row is laid out again.
    percent_->setMinimumWidth(percent_->fontMetrics().horizontalAdvance(percentText(1.0)) + 1);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(percent_);
    card->addLayout(head);
    bar_ = new QProgressBar(download_);
    // The bar counts thousandths of the download, finer than the whole percent shown as text.
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    card->addWidget(bar_);
    auto* keepsGoing = ui::kit::label(tr("Keeps going in the background, and it's only needed once."), 11, QFont::Normal, Theme::secondaryText,
                                      download_);
    keepsGoing->setWordWrap(true);
    card->addWidget(keepsGoing);
    extrasColumn->addLayout(centred(download_));
    content->addWidget(extras);
    content->addStretch(1);

    footer_ = new OnboardingFooter(1, std::move(back), std::nullopt, OnboardingFooter::Primary{QStringLiteral("Continue"), false, std::move(next)},
                                   this);
    layout()->addWidget(footer_);

    // Every model change that can alter what the step shows leads to refresh.
    for (auto signal : {&AppModel::whisperLanguageIDChanged, &AppModel::captionLanguageIDChanged, &AppModel::whisperInstalledChanged,
                        &AppModel::modelDownloadProgressChanged})
        connect(&app, signal, this, &LanguageStep::refresh);
    // Coming on screen selects a row without applying it.
    choice_ = preview ? preview : currentChoice();
    refresh();
}

std::optional<LanguageStep::Choice> LanguageStep::currentChoice() const
{
    // Until onboarding has finished nothing is lit, which keeps Continue disabled until a row is
    // picked.
    if (!AppSettings::boolean(AppSettings::hasOnboardedKey)) return std::nullopt;
    if (app_.engine() == TranscriptionEngine::apple) return Choice::english;
    const std::string& id = app_.whisperLanguageID();
    if (id == "hinglish") return Choice::hinglish;
    if (id == "hindi") return Choice::hindi;
    // Any other Whisper id, auto included, counts as another language.
    return Choice::other;
}

void LanguageStep::select(Choice choice)
{
    choice_ = choice;
    switch (choice) {
    case Choice::english: {
        // English sets the built-in engine, Latin captions and an English locale, then returns
        // before the model download, which only the Whisper answers start.
        app_.setEngine(TranscriptionEngine::apple);
        app_.setCaptionLanguageID("latin");
        applyEnglishLocale();
        refresh();
        return;
    }
    case Choice::hinglish:
        app_.setEngine(TranscriptionEngine::whisper);
        app_.setWhisperLanguageID("hinglish");
        app_.setCaptionLanguageID("latin");
        break;
    case Choice::hindi:
        app_.setEngine(TranscriptionEngine::whisper);
        app_.setWhisperLanguageID("hindi");
        app_.setCaptionLanguageID("hindi");
        break;
    case Choice::other: {
        app_.setEngine(TranscriptionEngine::whisper);
        const std::string current = app_.whisperLanguageID();
        // The language already set carries over unless it belongs to another answer, in which case
        // auto is set: coming from hindi gives auto.
        app_.setWhisperLanguageID(isMenuExcluded(current) ? "auto" : current);
        app_.setCaptionLanguageID("latin");
        break;
    }
    }
    // Each Whisper answer starts the download; refresh then shows its progress or the ready note.
    app_.downloadWhisperModel();
    refresh();
}

void LanguageStep::applyEnglishLocale()
{
    // Until the list arrives there is nothing to pick from: the choice waits
    // for it, so that the start-up correction does not keep another locale.
    englishAwaitsLocales_ = app_.locales().empty();
    // With no match, such as a list lacking both the system's English locale and en-US, the locale
    // is left as it was.
    if (const auto locale = englishLocale(app_.locales(), QLocale::system().name().toStdString())) app_.setLocaleID(*locale);
}

void LanguageStep::refresh()
{
    // Every row's check follows choice_, so a click on the lit row, which toggles it off, is
    // turned back on here.
    for (Choice c : choices) rows_[int(c)]->setChecked(choice_ == c);
    footer_->setPrimaryEnabled(choice_.has_value());
    const bool whisperAnswer = choice_ && *choice_ != Choice::english;
    menuRow_->setVisible(choice_ == Choice::other);
    // The script toggle shows only for Hinglish and Hindi and the menu only for another language;
    // English shows neither.
    scriptRow_->setVisible(choice_ == Choice::hinglish || choice_ == Choice::hindi);

    // Download progress refreshes the step many times a second while the menu
    // may be open: its items are rebuilt only when they change.
    const auto ids = menuIDs(app_.whisperLanguageID());
    // The items count as the same only when the count and each item's id match, in order.
    bool same = menu_->count() == int(ids.size());
    for (int i = 0; same && i < menu_->count(); ++i) same = menu_->itemData(i).toString().toStdString() == ids[std::size_t(i)];
    if (!same) {
        menu_->clear();
        for (const auto& id : ids) menu_->addItem(QString::fromStdString(WhisperLanguage::find(id).name), QString::fromStdString(id));
    }
    // An id missing from the menu gives -1, which leaves the menu with no current item.
    const int current = menu_->findData(QString::fromStdString(app_.whisperLanguageID()));
    if (menu_->currentIndex() != current) menu_->setCurrentIndex(current);
    const std::string& script = app_.captionLanguageID();
    scripts_[0]->setChecked(script == "latin");
    scripts_[1]->setChecked(script == "hindi");

    const auto progress = app_.modelDownloadProgress();
    ready_->setVisible(whisperAnswer && app_.whisperInstalled());
    // The download card shows only for a Whisper answer while the model is missing and its
    // progress is known; the ready note shows once it is installed.
    download_->setVisible(whisperAnswer && !app_.whisperInstalled() && progress.has_value());
    if (progress) {
        // The value is clamped to 0 to 1; e.g. 0.4567 sets the bar to 457 of 1000 and the text to
        // 45%.
        const double p = std::clamp(*progress, 0.0, 1.0);
        percent_->setText(percentText(p));
        bar_->setValue(int(std::lround(p * 1000)));
    }
}

}  // namespace vt
