// Names a generated project gives its parts (forms, files, menu items, globals, pages), made
// from table names nobody here chose. Every name must be an identifier the target accepts, no
// longer than it allows, and unique in the project ignoring letter case, as Visual Basic and
// Windows file names compare them. A later name that would repeat one already taken gets a
// number at its end (Main -> Main2), as control names of one form do.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv::codegen {

// Letters, digits and "_" kept, every other character (a blank, "$", "-") becomes "_", the
// result cut to maxLength: the rule for names made from column names.
QString IdentifierChars(const QString &name, int maxLength);
// The same for a table: the brackets and blanks of a listed name are dropped first, as in
// RemoveBracketsAndSpaces. An empty result becomes "Table".
QString IdentifierForm(const QString &name, int maxLength);

// Hands out the stem of each table's names: a table's stem s yields the names `patterns` make
// of it ("frm%1", "frmEdit%1", "mnu%1", ...), and a stem is given only when none of those names
// is taken yet (by a fixed name of the project or an earlier table).
class UniqueStems {
public:
    // patterns: each holds %1 where the stem goes; taken: fixed names of the project.
    UniqueStems(QStringList patterns, const QStringList &taken, int maxStemLength);

    // The stem for the next table: IdentifierForm(table), or with 2, 3, ... appended (the
    // stem cut so that the number fits).
    QString take(const QString &table);
    // True when `name` (ignoring case) is one of the names handed out or fixed.
    bool isTaken(const QString &name) const;

private:
    bool free(const QString &stem) const;
    QStringList m_patterns;
    QStringList m_taken;   // lower case
    int m_maxStem;
};

struct TableStem {
    QString table;   // as listed
    QString stem;    // unique in the project
    bool renamed = false;   // stem differs from the table's plain identifier form
};

// Stems for the tables of one project, in order.
QList<TableStem> UniqueTableStems(const QStringList &tables, const QStringList &patterns, const QStringList &taken,
                                  int maxStemLength);

} // namespace dv::codegen
