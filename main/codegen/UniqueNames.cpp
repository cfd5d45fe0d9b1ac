/*
 * Turns table and column names into identifiers and hands out one unique stem per table, comparing
 * every name ignoring case. IdentifierForm first drops quotes and blanks, then IdentifierChars
 * replaces any remaining non-identifier character. UniqueStems keeps a lower-cased list that
 * starts with the project's fixed names. Each take() adds every pattern name of the stem it
 * returns, so each later table is checked against the earlier ones. UniqueTableStems runs one
 * UniqueStems over the tables in list order and flags each stem that had to get a number.
 */
#include "main/codegen/UniqueNames.h"

#include "main/store/Module1.h"

#include <algorithm>

namespace dv::codegen {

namespace {

bool identifierChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

QString IdentifierChars(const QString &name, int maxLength)
{
    // Most names are identifiers already: those are not copied.
    if (std::all_of(name.begin(), name.end(), identifierChar)) return name.left(maxLength);
    // Only a name that needs a replacement is copied and changed character by character, so
    // "Order-Date" becomes "Order_Date" before the cut.
    QString out = name;
    for (QChar &c : out)
        if (!identifierChar(c)) c = QLatin1Char('_');
    return out.left(maxLength);
}

QString IdentifierForm(const QString &name, int maxLength)
{
    // Without the quotes of any kind ([], "", ``) and without blanks.
    const QString bare = RemoveBracketsAndSpaces(name);
    if (bare.isEmpty()) return QStringLiteral("Table");
    return IdentifierChars(bare, maxLength);
}

UniqueStems::UniqueStems(QStringList patterns, const QStringList &taken, int maxStemLength)
    : m_patterns(std::move(patterns)), m_maxStem(maxStemLength)
{
    // Stored lower-cased so that contains() compares names ignoring case, as free() and isTaken()
    // need.
    for (const QString &name : taken) m_taken << name.toLower();
}

bool UniqueStems::free(const QString &stem) const
{
    // A stem counts as free only when none of the names its patterns make is taken; one clash
    // among them is enough to try the next number.
    for (const QString &pattern : m_patterns)
        if (m_taken.contains(pattern.arg(stem).toLower())) return false;
    return true;
}

QString UniqueStems::take(const QString &table)
{
    const QString wanted = IdentifierForm(table, m_maxStem);
    QString stem = wanted;
    // The number is always appended to the full wanted form, not to the last try. With maxStem 8
    // and wanted "Customer", try 2 gives "Custome2" and try 10 gives "Custom10".
    for (int n = 2; !free(stem); ++n) {
        const QString digits = QString::number(n);
        stem = wanted.left(m_maxStem - int(digits.size())) + digits;
    }
    for (const QString &pattern : m_patterns) m_taken << pattern.arg(stem).toLower();
    return stem;
}

bool UniqueStems::isTaken(const QString &name) const { return m_taken.contains(name.toLower()); }

QList<TableStem> UniqueTableStems(const QStringList &tables, const QStringList &patterns, const QStringList &taken,
                                  int maxStemLength)
{
    UniqueStems stems(patterns, taken, maxStemLength);
    QList<TableStem> out;
    for (const QString &table : tables) {
        TableStem s{table, stems.take(table), false};
        // The stem differs from the plain identifier form only when take() had to append a number,
        // so renamed marks exactly those tables.
        s.renamed = s.stem != IdentifierForm(table, maxStemLength);
        out << s;
    }
    return out;
}

} // namespace dv::codegen
