// Helpers of the window tests: screenshots on request and the accessible-name check.
#pragma once

#include "platform/widgets/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace codegentest {

// Set DV_SCREENSHOT_DIR to keep PNGs of the windows.
inline void keepScreenshot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("DV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// Every captionless input control carries an accessible name and description.
inline QStringList unnamedControls(const QWidget &window)
{
    QStringList out;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        const bool captionless = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                                 || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<dv::widgets::FlexGrid *>(w)
                                 || qobject_cast<QListWidget *>(w) || qobject_cast<QTabWidget *>(w);
        if (captionless && (w->accessibleName().isEmpty() || w->accessibleDescription().isEmpty()))
            out << w->objectName() + u'(' + w->metaObject()->className() + u')';
    }
    return out;
}

} // namespace codegentest
