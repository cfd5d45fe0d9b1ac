/*
 * Gives menu entries Alt letters. AltLetterOf reads the letter a caption marks. For each menu,
 * giveLetters first collects the letters its entries already carry, then inserts "&" before the
 * first free letter of every unmarked entry, and then repeats for each submenu. Letters only need
 * to differ within one menu.
 */
#include "platform/widgets/AltLetters.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace dv::widgets {

QChar AltLetterOf(const QString &caption)
{
    // A "&&" pair is skipped as a literal ampersand, and a trailing lone "&" marks nothing: "Save
    // && &Exit" gives 'e'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

namespace {

// Where the letter goes in the caption: -1 when every letter is taken.
qsizetype freePosition(const QString &caption, const QSet<QChar> &taken)
{
    auto usable = [&](qsizetype i) {
        const QChar c = caption[i];
        // Only ASCII letters and digits qualify, compared in lower case against the letters
        // already taken.
        return c.isLetterOrNumber() && c.unicode() < 128 && !taken.contains(c.toLower());
    };
    for (qsizetype i = 0; i < caption.size(); ++i)
        if ((i == 0 || !caption[i - 1].isLetterOrNumber()) && usable(i))
            return i;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (usable(i))
            return i;
    return -1;
}

void giveLetters(const QList<QAction *> &actions)
{
    QSet<QChar> taken;
    // Letters already marked are collected first, so entries that carry one keep it and later
    // entries avoid it.
    for (const QAction *a : actions)
        if (const QChar c = AltLetterOf(a->text()); !c.isNull())
            taken.insert(c);
    for (QAction *a : actions) {
        if (a->isSeparator() || a->text().isEmpty() || !AltLetterOf(a->text()).isNull())
            continue;
        const QString caption = a->text();
        const qsizetype at = freePosition(caption, taken);
        if (at < 0)
            continue;
        // The set grows as letters are given: in "Open" and "Options", the second entry skips 'o'
        // and gets 'p'.
        taken.insert(caption[at].toLower());
        a->setText(caption.left(at) + u'&' + caption.mid(at));
    }
    for (QAction *a : actions)
        if (QMenu *sub = a->menu())
            GiveAltLetters(sub);
}

} // namespace

void GiveAltLetters(QMenuBar *bar)
{
    giveLetters(bar->actions());
}

void GiveAltLetters(QMenu *menu)
{
    giveLetters(menu->actions());
}

} // namespace dv::widgets
