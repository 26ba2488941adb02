// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_billing.h"

#include <algorithm>

namespace {

// Up to ten million euros an hour: more is a slip of the finger, and every
// amount of a log stays far inside qint64.
constexpr qsizetype MOST_EURO_DIGITS = 7;
constexpr qsizetype MOST_CENT_DIGITS = 2;

bool all_digits(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pattern's pieces between its stars, each found after the one before;
// the first must start the text, the last end it, unless a star stands there.
bool pieces_match(const QStringList& pieces, QStringView text) {
    if (pieces.size() == 1)
        return text == pieces.first();
    if (!text.startsWith(pieces.first()) || !text.endsWith(pieces.last()) ||
        text.size() < pieces.first().size() + pieces.last().size())
        return false;
    QStringView middle =
        text.sliced(pieces.first().size(), text.size() - pieces.first().size() -
                                                pieces.last().size());
    for (qsizetype piece = 1; piece + 1 < pieces.size(); ++piece) {
        const qsizetype at = middle.indexOf(pieces[piece]);
        if (at < 0)
            return false;
        middle = middle.sliced(at + pieces[piece].size());
    }
    return true;
}

} // namespace

// Folded alike, so that "Ü" typed as one character or as "U" and its
// diaeresis, in either case, is the same letter.
QString folded(const QString& text) {
    return text.trimmed().normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool matches_pattern(const QString& pattern, const QString& text) {
    return pieces_match(folded(pattern).split(u'*'), folded(text));
}

bool TextFilter::keeps(const QString& text) const {
    const auto matched = [&](const QString& pattern) { return matches_pattern(pattern, text); };
    if (!only.isEmpty() && std::none_of(only.begin(), only.end(), matched))
        return false;
    return std::none_of(without.begin(), without.end(), matched);
}

QString group_of(const QString& text) {
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    const QString group = colon < 0 ? QString() : text.first(colon).trimmed();
    return group.isEmpty() ? text : group;
}

QString rate_key(const QString& group) {
    static const QString opening_quotes = QStringLiteral("\"'\u201e\u201c\u201a\u2018\u00bb\u00ab");
    static const QString closing_quotes = QStringLiteral("\"'\u201c\u201d\u2018\u2019\u00ab\u00bb");
    QString key = group.trimmed();
    if (key.endsWith(u':'))
        key.chop(1);
    while (key.size() >= 2 && opening_quotes.contains(key.front()) &&
           closing_quotes.contains(key.back()))
        key = key.sliced(1, key.size() - 2).trimmed();
    if (key.endsWith(u':'))
        key.chop(1);
    key = folded(key);
    static const QList<std::pair<QString, QString>> spelled{
        {QStringLiteral("\u00e4"), QStringLiteral("ae")},
        {QStringLiteral("\u00f6"), QStringLiteral("oe")},
        {QStringLiteral("\u00fc"), QStringLiteral("ue")},
        {QStringLiteral("\u00df"), QStringLiteral("ss")}};
    for (const auto& [letter, written] : spelled)
        key.replace(letter, written);
    return key;
}

std::optional<qint64> Rates::for_group(const QString& group) const {
    if (by_group.isEmpty())
        return per_hour;
    const QString key = rate_key(group);
    for (const GroupRate& rate : by_group)
        if (rate_key(rate.group) == key)
            return rate.cents;
    return per_hour;
}

std::optional<qint64> parse_euros(QByteArrayView text) {
    const qsizetype separator = std::max(text.indexOf(','), text.indexOf('.'));
    const QByteArrayView euros = separator < 0 ? text : text.first(separator);
    const QByteArrayView cents = separator < 0 ? QByteArrayView() : text.sliced(separator + 1);
    if (euros.isEmpty() || euros.size() > MOST_EURO_DIGITS || !all_digits(euros) ||
        (separator >= 0 && (cents.isEmpty() || cents.size() > MOST_CENT_DIGITS)) ||
        !all_digits(cents))
        return std::nullopt;
    // "85,5" is 85 euros and 50 cents.
    const qint64 cent_value = cents.size() == 1 ? cents.toLongLong() * 10 : cents.toLongLong();
    return euros.toLongLong() * 100 + cent_value;
}
