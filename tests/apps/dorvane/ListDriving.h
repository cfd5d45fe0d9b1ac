// Finds and double-clicks list items the way a user does (a click, then a double-click at the
// same place), for the window tests.
#pragma once

#include <QListWidget>
#include <QTest>

inline QListWidgetItem *findItem(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

inline void doubleClick(QListWidget *list, QListWidgetItem *item)
{
    list->setCurrentItem(item);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
