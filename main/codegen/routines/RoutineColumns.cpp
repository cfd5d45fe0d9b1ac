#include "main/codegen/routines/RoutineColumns.h"

#include "main/codegen/UniqueNames.h"
#include "main/store/Module1.h"
#include "main/workbench/SqlVbConversion.h"

#include <QStringList>

#include <algorithm>

namespace dv::codegen {

using wb::InVbString;

namespace {

// VB6 takes control names of at most 40 characters: a three-letter prefix and 37 more.
constexpr int kMaxSuffix = 37;
// VB6 takes other names of up to 255 characters; mlng comes in front.
constexpr int kMaxVariable = 251;

// Letters, digits and "_" only: a column named Qty# or Unit-Price still gives a name VB6 loads.
QString identifierForm(const QString &name) { return IdentifierChars(name, kMaxSuffix); }

// name.toLower(), done by hand for ASCII names (nearly all of them): the general conversion
// goes through the Unicode tables character by character.
QString lowerKey(const QString &name)
{
    QString out(name.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0x80) return name.toLower();
        d[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return out;
}

// VB names ignore letter case, so "Name" and "NAME" are one name. `taken` holds the names in
// lower case; a table has few enough columns that a list beats hashing.
QString takeUnique(QStringList &taken, const QString &wanted)
{
    QString name = wanted;
    QString key = lowerKey(name);
    // operator== compares lengths first; QStringList::contains orders every pair.
    const auto isTaken = [&taken](const QString &k) { return std::find(taken.cbegin(), taken.cend(), k) != taken.cend(); };
    for (int n = 2; isTaken(key); ++n) {
        const QString digits = QString::number(n);
        name = wanted.left(kMaxSuffix - digits.size()) + digits;
        key = lowerKey(name);
    }
    taken.append(std::move(key));
    return name;
}

// Control names are "txt", "cbo", "chk" or "lbl" plus the column's suffix, so every suffix of a
// table must differ: two lookups showing the same field (MediaTypeId and GenreId both showing
// Name), or a lookup field named like a column of the table, would give one form two controls
// of one name, which VB6 refuses to load. The first keeps its name; a later lookup takes its ID
// column's stem in front (MediaTypeName).
void makeSuffixesUnique(QList<RoutineColumn> &columns)
{
    QStringList taken;
    taken.reserve(2 * columns.size());
    for (RoutineColumn &c : columns) c.Cu = takeUnique(taken, identifierForm(c.Cu));
    for (RoutineColumn &c : columns) {
        if (!c.lookup) continue;
        QString wanted = identifierForm(c.LFu);
        if (std::find(taken.cbegin(), taken.cend(), lowerKey(wanted)) != taken.cend()) {
            QString stem = c.Cu;
            if (stem.endsWith(QLatin1String("ID"), Qt::CaseInsensitive) && stem.size() > 2) stem.chop(2);
            wanted = identifierForm(stem + wanted);
        }
        c.LFu = takeUnique(taken, wanted);
    }
}

} // namespace

RoutineTable RoutineTableOf(const TableDescription &table, const RoutineOptions &options)
{
    RoutineTable out;
    out.T = InVbString(table.table);
    out.Tbare = UnquoteName(table.table, options.kind);
    out.Tid = RoutineTableId(table);
    if (table.count() > 0) {
        out.ID = table.column(0).name;
        // A VB name: a blank, "-" or "'" in the column would split the variable or comment out
        // the rest of its line.
        out.IDv = IdentifierChars(out.ID, kMaxVariable);
        out.IDq = InVbString(QuoteName(out.ID, options.kind));
    }
    out.columns.reserve(table.count());
    for (int i = 0; i < table.count(); ++i) {
        const ColumnInfo &info = table.column(i);
        const FormFieldValues ff = i < table.fields.size() ? table.field(i) : FormFieldValues{};
        RoutineColumn c;
        const QString sqlName = CaseAndBrackets(info.name, options.casePreference, options.kind);
        c.C = InVbString(sqlName);
        c.Cn = InVbString(UnquoteName(sqlName, options.kind));
        c.Cu = CaseAndUnderscore(info.name, options.casePreference);
        c.Cr = InVbString(RemoveBrackets(info.name));
        c.lookup = ff.hasLookup();
        if (c.lookup) {
            const QString lookupSql = CaseAndBrackets(ff.lookupField, options.casePreference, options.kind);
            c.LF = InVbString(lookupSql);
            c.LFn = InVbString(UnquoteName(lookupSql, options.kind));
            c.LFu = CaseAndUnderscore(ff.lookupField, options.casePreference);
            c.LFr = InVbString(RemoveBrackets(ff.lookupField));
            // Stored as listed; an earlier listed form comes back in the kind's quotes.
            c.LT = InVbString(ListedName(ff.lookupTable, options.kind, CasePreference::None));
        }
        c.shown = ff.isVisible();
        c.objectType = ff.objectType;
        c.category = info.category;
        // The bare name, compared without regard to case: under the Upper or Lower setting, and
        // where the kind quotes a mixed-case name ("DateTimeCreated" on PostgreSQL), the audit
        // columns must keep their Now() values instead of turning into ordinary inputs.
        c.dateTimeCreated = info.name.compare(QLatin1String("DateTimeCreated"), Qt::CaseInsensitive) == 0;
        c.dateTimeLastUpdated = info.name.compare(QLatin1String("DateTimeLastUpdated"), Qt::CaseInsensitive) == 0;
        out.columns << std::move(c);
    }
    makeSuffixesUnique(out.columns);
    return out;
}

QString RoutineTableId(const TableDescription &table)
{
    return table.id.isEmpty() ? IdentifierForm(table.table, kMaxTableStem) : table.id;
}

} // namespace dv::codegen
