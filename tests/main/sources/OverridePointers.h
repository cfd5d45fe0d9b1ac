// Reading the application's stack of override pointers (the hourglasses of nested operations).
#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QList>

// The shapes on the override-pointer stack, top first, leaving the stack as it was.
inline QList<Qt::CursorShape> OverridePointers()
{
    QList<QCursor> taken;
    while (const QCursor *top = QGuiApplication::overrideCursor()) {
        taken.append(*top);
        QGuiApplication::restoreOverrideCursor();
    }
    QList<Qt::CursorShape> shapes;
    for (const QCursor &c : taken) shapes.append(c.shape());
    for (auto it = taken.crbegin(); it != taken.crend(); ++it) QGuiApplication::setOverrideCursor(*it);
    return shapes;
}

// Empties the stack; a failed test must not leave its hourglass to the next.
inline void ClearOverridePointers()
{
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
