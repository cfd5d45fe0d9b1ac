// Alt letters (mnemonics) of menus: every menu and menu item has one, and no two entries of the
// same menu share it, so a keyboard user reaches each entry with Alt and two letters at most.
#pragma once

#include <QChar>
#include <QString>

class QMenu;
class QMenuBar;

namespace dv::widgets {

// The letter a caption's "&" marks (lower case), or a null QChar; "&&" is a plain ampersand.
QChar AltLetterOf(const QString &caption);

// Gives every entry of the menu bar and of every menu below it that has no letter yet the first
// free one: a word's first letter first, then any other letter or digit of the caption. Entries
// that carry a letter keep it; the words of a caption never change.
void GiveAltLetters(QMenuBar *bar);
void GiveAltLetters(QMenu *menu);

} // namespace dv::widgets
