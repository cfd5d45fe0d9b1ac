// Walks a window's accessibility tree as a screen reader reads it and reports every control
// that takes the keyboard focus but is announced with no name, with its object name or another
// name made for a program (lstTables, MSFlexGrid1, Slider1), or with a name another control of
// the same window has. Also checks the window's Alt letters. Used by the window tests.
#pragma once

#include <QAbstractButton>
#include <algorithm>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace dvtest {

// A name made for a program rather than a person: a control prefix followed by a capital
// (lstTables, txtSQL, cmdGetTables) or a word with a number glued to it (MSFlexGrid1, Text1).
inline bool LooksLikeAnObjectName(const QString &name)
{
    static const QRegularExpression prefixed(
        QStringLiteral("^(lst|txt|cmd|cbo|chk|lbl|opt|mnu|fra|pic|img|tmr|spl|sld|dlg|frm)[A-Z0-9]\\w*$"));
    static const QRegularExpression numbered(QStringLiteral("^[A-Za-z]+[A-Z][A-Za-z]*\\d+$|^[A-Z][a-z]+\\d+$"));
    return prefixed.match(name).hasMatch() || numbered.match(name).hasMatch();
}

inline QString SpokenName(QAccessibleInterface *iface)
{
    QString name = iface->text(QAccessible::Name);
    name.remove(QLatin1Char('&'));
    return name.trimmed();
}

namespace detail {

inline void walk(QAccessibleInterface *iface, QWidget *window, QStringList &problems,
                 QMap<QString, QStringList> &names)
{
    if (!iface || !iface->isValid()) return;
    const QAccessible::State state = iface->state();
    if (state.invisible || state.offscreen) return;
    const QAccessible::Role role = iface->role();
    QObject *object = iface->object();
    const QString objectName = object ? object->objectName() : QString();
    const bool isWindow = object == window;
    if (!isWindow && state.focusable && role != QAccessible::MenuBar && role != QAccessible::ListItem
        && role != QAccessible::Cell && role != QAccessible::PageTab && role != QAccessible::MenuItem
        && role != QAccessible::ColumnHeader && role != QAccessible::RowHeader) {
        const QString name = SpokenName(iface);
        const QString who = (objectName.isEmpty() && object ? QString::fromLatin1(object->metaObject()->className())
                                                            : objectName);
        if (name.isEmpty())
            problems << who + QStringLiteral(": no name");
        else if (name == objectName || LooksLikeAnObjectName(name))
            problems << who + QStringLiteral(": named \"") + name + QStringLiteral("\" (an object name)");
        else
            names[name.toLower()] << who;
    }
    // Items of lists, grids and menus are the control's content, not controls of their own.
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree
        || role == QAccessible::ComboBox || role == QAccessible::MenuBar || role == QAccessible::PopupMenu)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), window, problems, names);
}

} // namespace detail

// What a screen reader would announce wrongly in the window as it stands (its current tab).
inline QStringList AccessibilityProblemsNow(QWidget *window)
{
    QStringList problems;
    QMap<QString, QStringList> names;
    detail::walk(QAccessible::queryAccessibleInterface(window), window, problems, names);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.value().size() > 1)
            problems << QStringLiteral("\"%1\" names %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return problems;
}

// Tab order against the screen: going through the focus chain, a control that lies above the
// previous one and not to its right goes back up the page (as the transfer window's button did
// after its lists). Moving up into the next column to the right is reading order.
inline QStringList TabOrderProblems(QWidget *window)
{
    QStringList problems;
    QList<QWidget *> chain;
    QWidget *start = window->nextInFocusChain();
    for (QWidget *w = start; w && w != window; w = w->nextInFocusChain()) {
        if (chain.contains(w)) break;
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy()
            && w->window() == window)
            chain << w;
        if (w->nextInFocusChain() == start) break;
    }
    // The chain is a ring: it starts at the control nearest the top left corner.
    if (!chain.isEmpty()) {
        qsizetype first = 0;
        auto at = [&](qsizetype i) { return chain[i]->mapTo(window, QPoint(0, 0)); };
        for (qsizetype i = 1; i < chain.size(); ++i)
            if (at(i).y() < at(first).y() || (at(i).y() == at(first).y() && at(i).x() < at(first).x())) first = i;
        std::rotate(chain.begin(), chain.begin() + first, chain.end());
    }
    for (int i = 1; i < chain.size(); ++i) {
        const QRect prev(chain[i - 1]->mapTo(window, QPoint(0, 0)), chain[i - 1]->size());
        const QRect next(chain[i]->mapTo(window, QPoint(0, 0)), chain[i]->size());
        const bool up = next.bottom() < prev.top();
        const bool right = next.left() > prev.left() + prev.width() / 2;
        if (up && !right)
            problems << QStringLiteral("Tab goes back up from %1 to %2")
                            .arg(chain[i - 1]->objectName(), chain[i]->objectName());
    }
    return problems;
}

// The same on every page of every tab widget of the window; each problem carries the window.
inline QStringList AccessibilityProblems(QWidget *window)
{
    QStringList problems = AccessibilityProblemsNow(window) + TabOrderProblems(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisibleTo(window)) continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            for (const QString &p : AccessibilityProblemsNow(window) + TabOrderProblems(window))
                if (!problems.contains(p)) problems << p;
        }
        tabs->setCurrentIndex(was);
    }
    for (QString &p : problems) p.prepend(window->objectName() + QStringLiteral(": "));
    return problems;
}

inline QChar AltLetter(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') { ++i; continue; }
        return caption[i + 1].toLower();
    }
    return {};
}

// Alt letters of a window: no two visible things (menu bar menus, buttons, check boxes, labels
// with a buddy, group boxes) share one.
inline QStringList SharedAltLetters(QWidget *window)
{
    QMap<QChar, QStringList> taken;
    auto note = [&](const QString &caption, const QString &who) {
        const QChar c = AltLetter(caption);
        if (!c.isNull()) taken[c] << who;
    };
    if (auto *bar = window->findChild<QMenuBar *>())
        for (QAction *a : bar->actions())
            if (a->isVisible()) note(a->text(), QStringLiteral("menu ") + a->text());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window)) note(b->text(), b->objectName().isEmpty() ? b->text() : b->objectName());
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() && l->isVisibleTo(window)) note(l->text(), l->text());
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        if (g->isVisibleTo(window)) note(g->title(), g->title());
    QStringList problems;
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        if (it.value().size() > 1)
            problems << QStringLiteral("Alt+%1: %2").arg(it.key().toUpper(), it.value().join(QStringLiteral(", ")));
    return problems;
}

// Every visible entry of the menu and its submenus has an Alt letter no sibling shares.
inline QStringList MenuLetterProblems(QMenu *menu)
{
    QStringList problems;
    QMap<QChar, QStringList> taken;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QChar c = AltLetter(a->text());
        if (c.isNull()) problems << menu->objectName() + QStringLiteral(": \"") + a->text() + QStringLiteral("\" has no letter");
        else taken[c] << a->text();
        if (a->menu()) problems << MenuLetterProblems(a->menu());
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        if (it.value().size() > 1)
            problems << menu->objectName() + QStringLiteral(": Alt+%1 shared by %2")
                                                 .arg(it.key().toUpper(), it.value().join(QStringLiteral(", ")));
    return problems;
}

} // namespace dvtest
