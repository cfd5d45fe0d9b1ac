// What the SQL box offers to complete at the caret: table names after FROM, JOIN, INTO, UPDATE
// and TABLE, the columns of a table after its name or alias and a dot, and (when asked for)
// tables and the columns of the tables the statement names. Names are offered as the lists hold
// them (in their kind's quoted form); this only finds the place, the word typed so far and which
// table a qualifier stands for.
#pragma once

#include <QString>
#include <QStringList>

namespace dv::wb {

enum class CompletionKind { None, Tables, Columns, Any };

struct CompletionContext {
    CompletionKind kind = CompletionKind::None;
    int start = 0;          // where the word being completed begins (it ends at the caret)
    QString prefix;         // the text typed of it so far
    QString qualifier;      // Columns: the table name or alias before the dot, as typed
};

// `requested`: the user asked (Ctrl+Space), so a place with no particular context offers Any.
CompletionContext CompletionAt(const QString &text, int caret, bool requested);

// The listed table a qualifier stands for: the table itself, or the table an alias follows in
// "FROM t a", "JOIN t AS a" or "FROM a, t b". "" when the statement does not say.
QString TableOfQualifier(const QString &text, const QString &qualifier, const QStringList &tables);

// The listed tables the statement names after FROM, JOIN, INTO, UPDATE or a comma of a FROM list.
QStringList TablesNamedIn(const QString &text, const QStringList &tables);

// The names that start with `prefix`, ignoring case and the kind's opening quote on either side.
QStringList CompletionsFor(const QStringList &names, const QString &prefix);

} // namespace dv::wb
