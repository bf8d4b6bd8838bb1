/*
 * Draws match-cut title card frames and keeps them in a shared least-recently-used cache. frame()
 * builds one from nothing: it derives the font, casing, seeded generator and layout from the card
 * and the index, then hands editorial cards to EditorialMatchCut and the other styles to
 * MatchCutLooks. cachedFrame() and prewarm() go through frameKey() and the Cache, whose mutex
 * guards every read and write of its map, order list and last decoded picture; drawing, and
 * decoding a larger page, happen with the lock released. image() turns elapsed time into a frame
 * index and adds the fade and the editorial push.
 */
#include "video/effects/MatchCutRenderer.h"

#include "captions/CaptionRenderer.h"
#include "captions/FontBook.h"
#include "video/effects/EditorialMatchCut.h"
#include "video/effects/MatchCutLooks.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace vt {

std::int64_t hashStable(std::string_view text)
{
    // Starts from the FNV-1a basis and, per byte, XORs and then multiplies by the prime, wrapping
    // modulo 2^64; the final mask keeps the low 31 bits so the signed result is never negative.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return static_cast<std::int64_t>(h & 0x7FFFFFFF);
}

namespace MatchCutRenderer {

namespace {

std::string styleName(MatchCut::Style style)
{
    // Looks the style up among its enum's named cases; a value with no name gives an empty string.
    for (const auto& [s, name] : enumCases(style))
        if (s == style) return std::string(name);
    return {};
}

std::string cased(const std::string& text, int mode)  // 1 upper, 2 capitalized, 3 lower
{
    const QString s = QString::fromStdString(text);
    if (mode == 1) return s.toUpper().toStdString();
    if (mode == 3) return s.toLower().toStdString();
    // Any mode other than 1 and 3 lowers everything, then uppercases the first character after
    // each run of white space: "hELLO wORLD" becomes "Hello World".
    QString out = s.toLower();
    bool start = true;
    for (QChar& ch : out) {
        if (ch.isSpace()) {
            start = true;
        } else if (start) {
            ch = ch.toUpper();
            start = false;
        }
    }
    return out.toStdString();
}

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// The domain the renderer stays safe in: at most a million frames (an absurd
// card does not make ticks or warm-up run for ever), a seed of 0 or more.
std::int64_t frameCountOf(const MatchCut& cut) { return std::min<std::int64_t>(cut.frameCount(), 1'000'000); }

// A negative seed acts as seed 0, so its frames, font start and keys match those of seed 0.
std::uint64_t safeSeed(const MatchCut& cut) { return static_cast<std::uint64_t>(std::max<std::int64_t>(cut.seed, 0)); }

constexpr std::size_t kCacheFrames = 120;

// The frame cache: JPEG data by key, the keys in the order they were last
// used (the least recently used first, the first to go when it is full), and
// the last frame produced or decoded.
struct Cache {
    struct Entry {
        QByteArray jpeg;
        // The entry's own node in `order`, so renewing moves it in constant time without searching
        // the list.
        std::list<std::string>::iterator used;
    };
    std::mutex lock;
    std::unordered_map<std::string, Entry> data;
    std::list<std::string> order;
    // Held apart from the eviction accounting: evicting its key does not clear it.
    std::optional<std::pair<std::string, QImage>> decoded;

    // Marks the frame under `key` as just used; false when none is kept.
    bool renew(const std::string& key)
    {
        const auto hit = data.find(key);
        if (hit == data.end()) return false;
        // splice relinks the node to the back without invalidating the iterator stored in the
        // entry.
        order.splice(order.end(), order, hit->second.used);
        return true;
    }
    void keep(const std::string& key, QByteArray jpeg)
    {
        // A new key gets a node at the back of `order`; an existing one has just been moved there
        // by renew, so only its data changes.
        if (!renew(key)) data[key].used = order.insert(order.end(), key);
        data[key].jpeg = std::move(jpeg);
        // Evicts from the front until at most kCacheFrames entries remain: keeping a 121st
        // distinct frame removes the least recently used one.
        while (order.size() > kCacheFrames) {
            data.erase(order.front());
            order.pop_front();
        }
    }
};

Cache& cache()
{
    // Never destroyed: a warm-up thread may still be using it at exit.
    static Cache* c = new Cache;
    return *c;
}

// The cached drawing of the frame keyed `key` (drawn `size` large) at the
// smallest larger size of the same shape, marked as used; empty when there
// is none. With the cache's lock held.
QByteArray largerDrawing(Cache& c, const std::string& key, QSize size)
{
    // Cutting after the last '|' keeps the trailing separator, so the prefix test below matches
    // only keys that differ from this one in the size alone.
    const std::string frame = key.substr(0, key.rfind('|') + 1);  // the key without its size
    const std::string* bestKey = nullptr;
    long long bestArea = 0;
    for (const auto& [other, entry] : c.data) {
        if (other.size() <= frame.size() || other.compare(0, frame.size(), frame) != 0) continue;
        int w = 0, h = 0;
        // A candidate must be at least as wide and as tall as the requested render size.
        if (std::sscanf(other.c_str() + frame.size(), "%dx%d", &w, &h) != 2 || w < size.width() || h < size.height()) continue;
        // Same shape within 1 %: for a request of 540x960, a 1080x1920 drawing differs by 0 and
        // passes; a 1080x1080 one is far off and is skipped.
        if (std::abs(double(w) * size.height() - double(h) * size.width()) > 0.01 * double(w) * size.height()) continue;
        // The smallest qualifying area wins, so the least scaling down is needed.
        if (!bestKey || 1LL * w * h < bestArea) {
            bestKey = &other;
            bestArea = 1LL * w * h;
        }
    }
    if (!bestKey) return {};
    // Copied out before renewing, as the caller decodes it after releasing the lock.
    QByteArray best = c.data.at(*bestKey).jpeg;
    c.renew(*bestKey);
    return best;
}

QImage enlarged(const QImage& image, QSize size)
{
    // Scales only when the size differs; a frame drawn below `size` because of the 1080 cap is
    // stretched to it without keeping the aspect ratio.
    if (image.width() == size.width() && image.height() == size.height()) return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

Font capFitted(const std::string& name, double capHeight)
{
    const Font probe = FontBook::font(name, 100, false);
    // Measures the capital height at size 100 and scales linearly: if the probe's capitals are 70
    // px, a cap height of 35 asks for size 50. The 0.3 floor keeps a font reporting tiny or zero
    // capitals from giving a huge or infinite size.
    const double c = QFontMetricsF(probe.qfont(), &pointPerPixelDevice()).capHeight();
    return FontBook::font(name, capHeight / std::max(c / 100, 0.3), false);
}

Layout Layout::make(const std::string& word, const std::vector<std::string>& fontList, QSizeF size,
                    MatchCut::Style style, const std::optional<std::string>& measuring)
{
    const double w = size.width(), h = size.height();
    // r is height over width; a width under 1 is never divided by, the height standing in alone.
    const double r = w >= 1 ? h / w : h;
    const double shortSide = std::min(w, h);
    const bool editorial = style == MatchCut::Style::editorial;
    // Editorial takes a share of the short side by shape (0.13 tall, 0.105 wide, 0.115 near
    // square); other styles take 0.24 in portrait and 0.2 otherwise. For 1080x1920 editorial, r ≈
    // 1.78 gives h0 = 1080 × 0.13 = 140.4.
    const double f = editorial ? (r > 1.2 ? 0.13 : r < 0.85 ? 0.105 : 0.115) : (w < h ? 0.24 : 0.2);
    const double h0 = shortSide * f;
    // p is the share of the width the widest rendering may take: 0.82 by default, 0.7 for signs
    // and notes, and for editorial 0.7 when tall, else 0.6.
    double p = 0.82;
    if (editorial) p = r > 1.2 ? 0.7 : 0.6;
    else if (style == MatchCut::Style::signs || style == MatchCut::Style::notes) p = 0.7;
    double widest = 1;
    const std::string& measured = measuring ? *measuring : word;
    // widest starts at 1, so an empty font list or zero-width text never divides by zero.
    for (const std::string& font : fontList) widest = std::max(widest, TextLine(measured, capFitted(font, h0)).width());
    // Only shrinks: with w = 1080, p = 0.7 and the widest font at 900 px the factor is 0.84 and
    // the cap height 117.9; a narrower word keeps h0. The centre is the frame's middle.
    return {word, h0 * std::min(p * w / widest, 1.0), QPointF(w / 2, h / 2)};
}

TextLine Layout::line(const std::string& font) const { return TextLine(word, capFitted(font, capHeight)); }

QPointF Layout::origin(const TextLine& l) const
{
    // The baseline origin sits half a cap height below the centre (y up), so the capitals span
    // centre ± capHeight / 2.
    return {center.x() - l.width() / 2, center.y() - capHeight / 2};
}

QRectF Layout::box(const std::string& font) const
{
    const double wl = line(font).width();
    return {center.x() - wl / 2, center.y() - capHeight / 2, wl, capHeight};
}

QPainterPath Layout::path(const std::string& font) const
{
    const TextLine l = line(font);
    return l.outlineAt(origin(l));
}

const std::vector<std::string>& fonts(MatchCut::Style style)
{
    using S = MatchCut::Style;
    static const std::vector<std::string> editorial{
        "AvenirNext-Heavy", "Didot-Bold", "Futura-Bold", "Georgia-Bold", "AvenirNext-BoldItalic", "DINCondensed-Bold",
        "HelveticaNeue-CondensedBlack", "PlayfairDisplay-Black", "Montserrat-Bold", "BodoniSvtyTwoITCTT-Bold",
        "Oswald-Bold", "Superclarendon-Black", "system-bold", "Futura-MediumItalic", "HoeflerText-Black", "GillSans-Bold"};
    static const std::vector<std::string> typefaces{
        "Didot-Bold", "Futura-Bold", "AvenirNext-Heavy", "Georgia-Bold", "Impact", "Copperplate-Bold", "Menlo-Bold",
        "SnellRoundhand-Black", "BodoniSvtyTwoITCTT-Bold", "Rockwell-Bold", "Phosphate-Solid", "GillSans-UltraBold",
        "Optima-ExtraBlack", "AmericanTypewriter-Bold", "Anton", "PlayfairDisplay-Black", "LuckiestGuy", "Trattatello",
        "Herculanum", "Silom", "system-black", "DINCondensed-Bold", "HoeflerText-Black", "Superclarendon-Black",
        "BigCaslon-Medium", "Futura-CondensedExtraBold", "MarkerFelt-Wide", "GreatVibes", "Chalkduster", "Papyrus"};
    static const std::vector<std::string> newspaper{
        "Didot-Bold", "BodoniSvtyTwoITCTT-Bold", "HoeflerText-Black", "Georgia-Bold", "BigCaslon-Medium",
        "TimesNewRomanPS-BoldMT", "PlayfairDisplay-Black", "Baskerville-Bold", "Superclarendon-Black", "Impact",
        "Futura-CondensedExtraBold", "Copperplate-Bold", "Cochin-Bold", "Palatino-Bold"};
    static const std::vector<std::string> neon{
        "SnellRoundhand-Black", "AvenirNext-Heavy", "Futura-Bold", "MarkerFelt-Wide", "SignPainter-HouseScript",
        "rounded-bold", "DINCondensed-Bold", "Silom", "Phosphate-Solid", "GreatVibes", "DancingScript-Bold", "Fredoka-Bold"};
    static const std::vector<std::string> signs{"DINCondensed-Bold", "HelveticaNeue-Bold", "Arial-Black", "Futura-Bold",
                                                "Impact", "Avenir-Black", "GillSans-UltraBold", "system-black",
                                                "Verdana-Bold", "Oswald-Bold"};
    static const std::vector<std::string> notes{"MarkerFelt-Wide", "Noteworthy-Bold", "ChalkboardSE-Bold", "Chalkduster",
                                                "BradleyHandITCTT-Bold", "SignPainter-HouseScript",
                                                "AmericanTypewriter-Bold", "Courier-Bold", "DancingScript-Bold",
                                                "Fredoka-Bold"};
    static const std::vector<std::string> retro{"Futura-CondensedExtraBold", "Phosphate-Solid", "Silom", "Menlo-Bold",
                                                "LuckiestGuy", "Herculanum", "Avenir-Black", "Fredoka-Bold",
                                                "AmericanTypewriter-Bold", "Monaco", "Anton", "Superclarendon-Black"};
    switch (style) {
    case S::editorial: return editorial;
    case S::fonts: return typefaces;
    case S::newspaper: return newspaper;
    case S::neon: return neon;
    case S::signs: return signs;
    case S::notes: return notes;
    case S::retro: return retro;
    }
    // Reached only for a value outside the listed cases.
    return typefaces;
}

const std::string& frameFont(const MatchCut& cut, std::int64_t index)
{
    const auto& list = fonts(cut.style);
    // With seed 2, index 5 and the 16 editorial fonts, (5 + 6) % 16 picks the twelfth font; each
    // next frame steps one along, wrapping.
    return list[(static_cast<std::uint64_t>(std::max<std::int64_t>(index, 0)) + 3 * safeSeed(cut)) % list.size()];
}

SeededRandom frameRandom(const MatchCut& cut, std::int64_t index)
{
    // Mixes the style name's hash, the seed and the index, so the sequence depends on all three
    // and repeats exactly for the same inputs.
    return SeededRandom(static_cast<std::uint64_t>(hashStable(styleName(cut.style))) + safeSeed(cut) * 7919 +
                        static_cast<std::uint64_t>(index) * 104729 + 0x9E3779B97F4A7C15ULL);
}

std::string displayWord(const MatchCut& cut, std::int64_t index)
{
    const std::string t = trimmed(cut.word);
    switch (cut.style) {
    case MatchCut::Style::editorial: {
        // An all-caps word under five characters, such as an acronym, is never recased.
        if (t == cased(t, 1) && QString::fromStdString(t).size() < 5) return t;
        // Otherwise the index cycles the casing: 0 as typed, 1 upper, 2 capitalized, 3 lower,
        // repeating every four frames.
        const int mode = static_cast<int>(index % 4);
        return mode == 0 ? t : cased(t, mode);
    }
    case MatchCut::Style::newspaper:
    case MatchCut::Style::signs: return cased(t, 1);
    default: return t;
    }
}

std::string frameKey(const MatchCut& cut, std::int64_t index, QSize renderSize)
{
    // Each text becomes length:text, so "go" is "2:go" and a '|' or ',' inside a word cannot make
    // two different cards' keys coincide.
    auto text = [](std::string& key, const std::string& s) { key += std::to_string(s.size()) + ":" + s; };
    auto list = [&](std::string& key, const std::optional<std::vector<std::string>>& items) {
        // An absent list and an empty one both write "[0]".
        key += "[" + std::to_string(items ? items->size() : 0);
        if (items)
            for (const std::string& s : *items) text(key += ",", s);
        key += "]";
    };
    std::string key;
    text(key, cut.word);
    key += "|" + styleName(cut.style) + "|" + std::to_string(safeSeed(cut)) + "|" + std::to_string(frameCountOf(cut)) +
           "|" + std::to_string(index) + "|";
    list(key, cut.keywords);
    list(key, cut.lines);
    // The size comes last after a '|', which largerDrawing relies on to find a frame's drawings at
    // other sizes.
    key += "|" + std::to_string(renderSize.width()) + "x" + std::to_string(renderSize.height());
    return key;
}

std::optional<QImage> frame(const MatchCut& cut, std::int64_t index, QSize size)
{
    // Negative indices and empty sizes give none before any surface is made.
    if (index < 0 || size.width() < 1 || size.height() < 1) return std::nullopt;
    auto context = CaptionRenderer::makeContext(QSizeF(size));
    if (!context) return std::nullopt;
    SeededRandom rng = frameRandom(cut, index);
    const auto& list = fonts(cut.style);
    const std::string& font = frameFont(cut, index);
    const bool editorial = cut.style == MatchCut::Style::editorial;
    // Editorial sizes its word from the capitalized form, the same on every frame, so the
    // per-frame casing changes do not resize it.
    const std::optional<std::string> measuring =
        editorial ? std::optional(cased(cut.word, 2)) : std::nullopt;
    const Layout layout = Layout::make(displayWord(cut, index), list, QSizeF(size), cut.style, measuring);
    if (editorial) return EditorialMatchCut::frame(cut, index, font, layout, size, rng);
    // Non-editorial looks scale their details by the short side over 1080.
    const double unit = std::min(size.width(), size.height()) / 1080.0;
    MatchCutLooks::draw(*context, cut.style, layout, font, index, rng, QSizeF(size), unit);
    return context->takeImage();
}

namespace {

// Frames are never drawn larger than a 1080-pixel short side.
QSize cacheSize(QSize size)
{
    // q caps only large outputs: 2160x3840 has a short side of 2160, q = 0.5 and a render of
    // 1080x1920; a 720x1280 output keeps q = 1.
    const double q = std::min(1080.0 / std::min(size.width(), size.height()), 1.0);
    return {std::max(1, static_cast<int>(std::lround(q * size.width()))),
            std::max(1, static_cast<int>(std::lround(q * size.height())))};
}

// Draws frame `index` at `render` and keeps it under `key`, the least
// recently used frame leaving once the cache is full.
std::optional<QImage> drawAndKeep(const MatchCut& cut, std::int64_t index, QSize render, const std::string& key)
{
    // Drawing and JPEG encoding run without the lock, so two threads may draw the same frame; the
    // later keep replaces the data.
    const auto drawn = frame(cut, index, render);
    if (!drawn) return std::nullopt;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    drawn->save(&buffer, "JPG", 92);
    Cache& c = cache();
    const std::lock_guard guard(c.lock);
    c.keep(key, std::move(jpeg));
    // The fresh picture becomes the decoded one, so the next request for it skips decoding.
    c.decoded = {key, *drawn};
    return drawn;
}

}  // namespace

std::optional<QImage> cachedFrame(const MatchCut& cut, std::int64_t index, QSize size)
{
    if (size.width() < 1 || size.height() < 1) return std::nullopt;
    // Keys use the render size, not the requested one, so outputs that cap to the same render
    // share entries.
    const QSize render = cacheSize(size);
    const std::string key = frameKey(cut, index, render);
    Cache& c = cache();
    QByteArray larger;
    {
        const std::lock_guard guard(c.lock);
        // Fastest path: the last decoded picture, matched by its full key.
        if (c.decoded && c.decoded->first == key) {
            c.renew(key);
            return enlarged(c.decoded->second, size);
        }
        if (const auto hit = c.data.find(key); hit != c.data.end()) {
            c.renew(key);
            QImage image;
            // A JPEG that fails to decode falls through to the larger-drawing and redraw paths.
            if (image.loadFromData(hit->second.jpeg, "JPG")) {
                image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                c.decoded = {key, image};
                return enlarged(image, size);
            }
        }
        // Only the JPEG bytes leave the locked block; decoding and scaling them happen after the
        // lock is released.
        larger = largerDrawing(c, key, render);
    }
    // The preview draws its pictures at the size it shows them, smaller than
    // the render size the cards are drawn ahead at: a page drawn larger is
    // scaled down, which costs a small part of drawing it again.
    if (QImage image; !larger.isEmpty() && image.loadFromData(larger, "JPG")) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(render, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const std::lock_guard guard(c.lock);
        c.decoded = {key, image};
        return enlarged(image, size);
    }
    // Nothing usable is cached: the frame is drawn, kept and returned.
    const auto drawn = drawAndKeep(cut, index, render, key);
    if (!drawn) return std::nullopt;
    return enlarged(*drawn, size);
}

void prewarm(const std::vector<MatchCut>& cuts, QSize size)
{
    if (size.width() < 1 || size.height() < 1) return;
    const QSize render = cacheSize(size);
    Cache& c = cache();
    std::vector<std::string> pages;  // in the order playback needs them
    std::unordered_set<std::string> counted;
    for (const MatchCut& cut : cuts) {
        // The cap counts pages across all cards together, so later cards get fewer or none once
        // 120 are listed.
        for (std::int64_t i = 0; i < frameCountOf(cut) && pages.size() < kCacheFrames; ++i) {
            std::string key = frameKey(cut, i, render);
            if (!counted.insert(key).second) continue;  // another card with the same pages
            // A frame already kept is not decoded only to be thrown away.
            bool kept = false;
            {
                const std::lock_guard guard(c.lock);
                // renew serves as the membership test and also marks an existing page as used.
                kept = c.renew(key);
            }
            // A failed draw is still listed; its renew at the end then finds nothing and does
            // nothing.
            if (!kept) drawAndKeep(cut, i, render, key);
            pages.push_back(std::move(key));
        }
    }
    // Drawn in order, the first pages would be the first to go: marked as
    // used from the last to the first, the pages playback reaches last leave
    // first when the cache makes room.
    const std::lock_guard guard(c.lock);
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) c.renew(*page);
}

bool cacheHolds(const std::string& key)
{
    Cache& c = cache();
    const std::lock_guard guard(c.lock);
    return c.data.contains(key);
}

std::optional<QImage> image(const PlacedMatchCut& placed, double t, QSize size)
{
    const MatchCut& cut = placed.cut;
    // Written as negated comparisons so that a NaN time also gives none.
    if (!(t >= 0) || !(t < cut.duration)) return std::nullopt;
    const std::int64_t n = frameCountOf(cut);
    // Each frame holds an equal slot: 2 s over 20 frames gives 0.1 s, and t = 0.95 picks frame 9;
    // the min keeps rounding at the very end inside the last frame.
    const double slot = cut.duration / static_cast<double>(n);
    const std::int64_t i = std::min<std::int64_t>(n - 1, static_cast<std::int64_t>(t / slot));
    auto picture = cachedFrame(cut, i, size);
    if (!picture) return std::nullopt;
    // fade drops below 1 only in the last 0.12 s: at t = 1.94 of 2 s it is 0.5, drawn at half
    // opacity.
    const double fade = (cut.duration - t) / 0.12;
    const bool push = cut.style == MatchCut::Style::editorial;
    // Non-editorial frames outside the fade are returned as cached, with no extra composition.
    if (!push && fade >= 1) return picture;
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::clamp(fade, 0.0, 1.0));
    if (push) {
        // The push restarts with every frame, growing from 1 to 1.035 across its slot, scaled
        // about the frame's centre.
        const double z = 1 + 0.035 * (t - static_cast<double>(i) * slot) / slot;
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.scale(z, z);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
    }
    painter.drawImage(0, 0, *picture);
    painter.end();
    return out;
}


std::vector<QImage> previewFrames(const MatchCut& cut, QSize size)
{
    std::vector<QImage> out;
    // Always tries indices 0 to 9, whatever the card's frame count.
    for (std::int64_t i = 0; i < 10; ++i)
        if (auto f = frame(cut, i, size)) out.push_back(std::move(*f));
    return out;
}

std::string suggestionText(const std::vector<Word>& words)
{
    std::string text;
    for (const Word& w : words)
        if (!w.deleted) text += (text.empty() ? "" : " ") + w.text;
    return text;
}

std::vector<std::string> suggestionsFromHashtags(const std::vector<std::string>& hashtags, int count)
{
    std::vector<std::string> out;
    for (const std::string& tag : hashtags) {
        // A count of zero or less gives an empty list.
        if (static_cast<int>(out.size()) >= count) break;
        // Only one leading '#' is removed: "##x" becomes "#x".
        out.push_back(tag.starts_with('#') ? tag.substr(1) : tag);
    }
    return out;
}

std::vector<std::string> contextLines(const std::vector<std::string>& sentences)
{
    // End marks, and white space within a line: every space character
    // (the no-break one included) and tabs, never a line break.
    auto trimmable = [](const QChar c) {
        return c == '.' || c == '!' || c == '?' || c == ',' || c == QChar(0x2026) || c == '\t' ||
               c.category() == QChar::Separator_Space;
    };
    std::vector<std::string> out;
    for (const std::string& sentence : sentences) {
        // Checked before each sentence, so at most 14 lines are returned.
        if (out.size() >= 14) break;
        QString s = QString::fromStdString(sentence);
        qsizetype from = 0, to = s.size();
        while (from < to && trimmable(s[from])) ++from;
        while (to > from && trimmable(s[to - 1])) --to;
        s = s.mid(from, to - from);
        // Words are counted by ordinary spaces only: "  Well, here we go!" trims to "Well, here we
        // go", four pieces, and is kept.
        const auto pieces = s.split(' ', Qt::SkipEmptyParts).size();
        if (pieces >= 3 && pieces <= 9) out.push_back(s.toStdString());
    }
    return out;
}

std::vector<Tick> ticks(const MatchCut& cut)
{
    std::vector<Tick> out;
    if (!cut.ticks) return out;
    const std::int64_t n = frameCountOf(cut);
    for (std::int64_t i = 0; i < n; ++i)
        out.push_back({static_cast<double>(i) * cut.duration / static_cast<double>(n), Tick::Kind::tick});
    out.push_back({cut.duration, Tick::Kind::hit});
    return out;
}

}  // namespace MatchCutRenderer
}  // namespace vt
