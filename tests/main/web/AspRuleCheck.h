// Checks a generated page by rule, since no classic-ASP server runs here: its server-script
// sections balance, its VBScript blocks (If, Do, For, Sub, Function) close, its links and form
// targets name pages of the application, values read from Request reach SQL only coerced (SqlNumber,
// SqlBoolean, ToID) or through Pad, and nothing from the database or the request reaches the page unencoded.
#pragma once

#include <QString>
#include <QStringList>

namespace dv::web::test {

// The problems found, one line each; empty when the page keeps every rule.
// pages: the file names of the application (links are compared ignoring letter case).
QStringList AspRuleProblems(const QString &page, const QStringList &pages);

// The link and form targets of the page (query strings removed), in order.
QStringList PageTargets(const QString &page);

} // namespace dv::web::test
