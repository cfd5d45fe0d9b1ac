// Rules of the table list: system tables, include/exclude patterns, the listed form of a name.
#pragma once

#include "main/sources/DatabaseKind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace dv {

// True when the name starts (any case) with one of the kind's system-table prefixes.
bool IsSystemTableName(const QString &name, DbKind kind);
// The same for a name whose kind is not known: a system table of any kind.
bool IsSystemTableName(const QString &name);

// Access's own hidden objects that its catalog lists among the tables: saved query definitions
// ("~sq_...", any name starting with "~") and the tables behind attachment and multi-value fields
// ("f_" + 32 hex digits + "_" + field name).
bool IsAccessHiddenObject(const QString &name);

// Finds whether any of a set of patterns occurs in a text, ignoring case. Built once, then each
// text is scanned in one pass whatever the number of patterns (Aho-Corasick automaton).
class PatternMatcher {
public:
    explicit PatternMatcher(const QStringList &patterns = {});
    bool isEmpty() const { return m_patternCount == 0; }
    bool matchesAny(const QString &text) const;

private:
    struct Node {
        std::vector<std::pair<char16_t, int>> next;   // sorted by character
        int fail = 0;
        bool output = false;                          // some pattern ends here (or at a suffix)
    };
    int child(int node, char16_t c) const;
    std::vector<Node> m_nodes;
    int m_patternCount = 0;
    bool m_matchesEverything = false;                 // an empty pattern occurs in every text
};

// How many patterns of each kind are held; further ones are ignored.
inline constexpr int kMaxTableFilters = 1000;

class TableFilter {
public:
    TableFilter(const QStringList &includePatterns, const QStringList &excludePatterns);
    // Shown when no include pattern is given or one matches, and no exclude pattern matches.
    bool isShown(const QString &table) const;

private:
    PatternMatcher m_include, m_exclude;
};

// The table as listed: upper- or lower-cased (upper wins) and quoted for its kind where the
// kind needs it (ListedName).
// serverIgnoresTableCase: what the server said (ServerIgnoresTableCase); a kind that asks its server
// re-cases no table name until it is known.
QString ListedTableName(const QString &table, DbKind kind, bool upperCase, bool lowerCase,
                        bool serverIgnoresTableCase = false);

// The names to list, in the given order. System tables (and the hidden objects of kinds that keep
// some, such as Access's) are left out unless system tables are displayed; patterns are matched
// against the bare names.
QStringList VisibleTables(const QStringList &tables, const TableFilter &filter, bool displaySystemTables,
                          DbKind kind, bool upperCase, bool lowerCase, bool serverIgnoresTableCase = false);

// Width in twips of a Databases grid column whose widest text measures textWidth twips.
int DatabasesColumnWidth(int textWidth);

// A grid column keeps its designed width unless its widest text (in twips) would be cut: then
// it gets that text plus the cell's margins.
inline constexpr int kCellMarginTwips = 240;
int ColumnWidthToFit(int designTwips, int widestTextTwips);

} // namespace dv
