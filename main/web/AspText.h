// How a name or value from outside is written into the different places of a generated page.
#pragma once

#include <QString>

namespace dv::web {

// For HTML text and attribute values: & < > " ' as character references.
QString HtmlText(const QString &text);

// For the inside of a VBScript string literal in a server-script section: quotes doubled, line
// breaks dropped, and "%>" split so that it cannot end the section.
QString VbsLiteral(const QString &text);

// For a comment line of a server-script section: line breaks dropped and "%>" split.
QString VbsComment(const QString &text);

} // namespace dv::web
