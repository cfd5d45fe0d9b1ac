/*
 * Decides which table names a list shows and sizes two kinds of grid column. System tables are
 * recognised by each kind's lower-case prefixes, and Access hidden objects by a leading tilde or
 * an "f_", 32 hex digits and "_" form. PatternMatcher builds an Aho-Corasick automaton over
 * lower-cased patterns, so one pass over a name tells whether any pattern occurs anywhere in it;
 * TableFilter holds an include and an exclude matcher. VisibleTables applies the system checks,
 * then the filter, and returns each kept name in the form ListedFromBare gives it.
 */
#include "main/sources/TableRules.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include <QtMath>

namespace dv {

bool IsSystemTableName(const QString &name, DbKind kind)
{
    const QString lower = name.toLower();   // the prefixes are lower case
    // The prefix list ends with a null pointer.
    for (const char *const *p = RulesOf(kind).systemTablePrefixes; *p; ++p)
        if (lower.startsWith(QLatin1String(*p))) return true;
    return false;
}

bool IsSystemTableName(const QString &name)
{
    // True when the prefix list of any kind matches.
    for (int k = 0; k < kKindCount; ++k)
        if (IsSystemTableName(name, static_cast<DbKind>(k))) return true;
    return false;
}

bool IsAccessHiddenObject(const QString &name)
{
    if (name.startsWith(u'~')) return true;
    constexpr qsizetype guidDigits = 32;
    // At least 36 characters: "f_", 32 hex digits, "_" at index 34, then at least one more
    // character.
    if (name.size() < 2 + guidDigits + 2 || !name.startsWith(u"f_", Qt::CaseInsensitive) ||
        name.at(2 + guidDigits) != u'_')
        return false;
    for (qsizetype i = 2; i < 2 + guidDigits; ++i)
        if (!isxdigit(name.at(i).unicode() < 128 ? name.at(i).toLatin1() : 'g')) return false;
    return true;
}

static QString folded(const QString &s) { return s.toLower(); }

PatternMatcher::PatternMatcher(const QStringList &patterns)
{
    // Node 0 is the root.
    m_nodes.emplace_back();
    for (const QString &p : patterns) {
        ++m_patternCount;
        // An empty pattern matches every name; it is counted but not added to the trie.
        if (p.isEmpty()) { m_matchesEverything = true; continue; }
        int node = 0;
        for (QChar qc : folded(p)) {
            const char16_t c = qc.unicode();
            int next = child(node, c);
            if (next < 0) {
                next = int(m_nodes.size());
                auto &edges = m_nodes[size_t(node)].next;
                // Edges stay sorted by character so child can binary-search them.
                edges.insert(std::lower_bound(edges.begin(), edges.end(), std::make_pair(c, 0)),
                             {c, next});
                m_nodes.emplace_back();
            }
            node = next;
        }
        m_nodes[size_t(node)].output = true;
    }
    // Breadth-first: each node's failure link is the longest proper suffix that is in the trie.
    std::deque<int> queue;
    for (const auto &[c, n] : m_nodes[0].next) queue.push_back(n);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (const auto &[c, n] : m_nodes[size_t(node)].next) {
            int f = m_nodes[size_t(node)].fail;
            int target = child(f, c);
            // Follows failure links until some suffix has an edge on c or the root is reached.
            while (target < 0 && f != 0) {
                f = m_nodes[size_t(f)].fail;
                target = child(f, c);
            }
            m_nodes[size_t(n)].fail = (target >= 0 && target != n) ? target : 0;
            // Output is inherited through the failure link: with patterns "abc" and "b", the node
            // "ab" links to "b" and is marked, so "xab" matches and matchesAny need test only the
            // current node.
            if (m_nodes[size_t(m_nodes[size_t(n)].fail)].output) m_nodes[size_t(n)].output = true;
            queue.push_back(n);
        }
    }
}

int PatternMatcher::child(int node, char16_t c) const
{
    const auto &edges = m_nodes[size_t(node)].next;
    auto it = std::lower_bound(edges.begin(), edges.end(), std::make_pair(c, 0));
    return (it != edges.end() && it->first == c) ? it->second : -1;
}

bool PatternMatcher::matchesAny(const QString &text) const
{
    if (m_patternCount == 0) return false;
    if (m_matchesEverything) return true;
    int node = 0;
    for (QChar qc : folded(text)) {
        const char16_t c = qc.unicode();
        int next = child(node, c);
        while (next < 0 && node != 0) {
            node = m_nodes[size_t(node)].fail;
            next = child(node, c);
        }
        // With no edge even at the root, matching restarts at the root.
        node = next < 0 ? 0 : next;
        // Any pattern occurring in the lower-cased text counts: "tmp" matches "MyTmpTable".
        if (m_nodes[size_t(node)].output) return true;
    }
    return false;
}

static QStringList firstPatterns(const QStringList &patterns)
{
    // Patterns beyond kMaxTableFilters are ignored.
    return patterns.mid(0, kMaxTableFilters);
}

TableFilter::TableFilter(const QStringList &includePatterns, const QStringList &excludePatterns)
    : m_include(firstPatterns(includePatterns)), m_exclude(firstPatterns(excludePatterns))
{
}

bool TableFilter::isShown(const QString &table) const
{
    // A non-empty include list must match, and any exclude match hides the table even when an
    // include pattern matched.
    if (!m_include.isEmpty() && !m_include.matchesAny(table)) return false;
    return m_exclude.isEmpty() || !m_exclude.matchesAny(table);
}

QString ListedTableName(const QString &table, DbKind kind, bool upperCase, bool lowerCase,
                        bool serverIgnoresTableCase)
{
    // Upper case wins when both flags are set.
    const CasePreference c = upperCase ? CasePreference::Upper : lowerCase ? CasePreference::Lower : CasePreference::None;
    return ListedFromBare(table, kind, c, serverIgnoresTableCase);
}

QStringList VisibleTables(const QStringList &tables, const TableFilter &filter, bool displaySystemTables,
                          DbKind kind, bool upperCase, bool lowerCase, bool serverIgnoresTableCase)
{
    QStringList out;
    for (const QString &t : tables) {
        // The system and filter tests see the name as given, before it is re-cased for the list.
        if (!displaySystemTables && (IsSystemTableName(t, kind) || (RulesOf(kind).hidesAccessObjects && IsAccessHiddenObject(t)))) continue;
        if (!filter.isShown(t)) continue;
        out.append(ListedTableName(t, kind, upperCase, lowerCase, serverIgnoresTableCase));
    }
    return out;
}

int DatabasesColumnWidth(int textWidth)
{
    double w = textWidth;
    if (w > 8000) w = 8000;
    // Widths under 6000 gain up to 500, tapering to none at 6000: 3000 becomes 3250, 0 becomes 500
    // and then 600, and 9000 is capped at 8000.
    if (w < 6000) w = w + (1.0 - w / 6000.0) * 500.0;
    if (w < 600) w = 600;
    return qRound(w);
}

int ColumnWidthToFit(int designTwips, int widestTextTwips)
{
    // The widest text plus kCellMarginTwips, but never narrower than the design width.
    return std::max(designTwips, widestTextTwips + kCellMarginTwips);
}

} // namespace dv
