/*
 * Turns selected text into clipboard text by replacing both Unicode separator characters with
 * plain line feeds.
 */
#include "apps/jotwell/EditRules.h"

namespace dv::jotwell {

QString clipboardTextForSelection(const QString &selectedText)
{
    QString text = selectedText;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace dv::jotwell
