// Clipboard rules of Jotwell's Edit menu.
#pragma once

#include <QString>

namespace dv::jotwell {

// The text Cut and Copy put on the clipboard for a selection as the editor reports it: line
// breaks inside the selection come as paragraph or line separators (U+2029, U+2028) and go
// to the clipboard as "\n". Nothing selected gives the empty text: the clipboard is still
// cleared and set, so it never keeps older content.
QString clipboardTextForSelection(const QString &selectedText);

} // namespace dv::jotwell
