// Shared text and file routines of the main program, one definition each.
#pragma once

#include "main/store/GeneratorOptions.h"
#include "platform/dataaccess/Db.h"

#include <QString>
#include <QStringView>

namespace dv {

// Replaces every occurrence of oldText, found ignoring letter case, left to right; the search
// resumes after each inserted replacement, so newText may contain oldText. An empty oldText
// leaves the text as it is.
QString StringReplace(const QString &text, const QString &oldText, const QString &newText);
// A Null field gives "".
QString StringReplace(const db::Value &text, const QString &oldText, const QString &newText);

// Doubles every single quote, for SQL string literals. No length limit.
QString Pad(const QString &text);

// Inserts a blank before every character with code 65..96 whose predecessor lies outside
// that range; never before the first character. CustomerID -> Customer ID, ID -> ID.
QString PutSpacesInLabels(const QString &labelCaption);

// The name with the case preference applied (Upper/Lower; None and Normal leave it).
QString ApplyCase(QStringView name, CasePreference preference);
// Trim and apply the case preference, then turn every blank into "_".
QString CaseAndUnderscore(const QString &name, CasePreference preference);
QString CaseAndUnderscore(const QString &name, const GeneratorOptions &options);

// Removes every "[" and "]".
QString RemoveBrackets(const QString &name);
// Removes every "[", "]" and blank, and the other kinds' quote characters ('"', '`'): the
// identifier form of a table or column name.
QString RemoveBracketsAndSpaces(const QString &name);

// The part before / after the last "\", "/" or ":" (the separator belongs to neither);
// "" when there is no separator.
QString GetPath(const QString &fileSpec);
QString GetFileName(const QString &fileSpec);

// The whole content of a file: UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
// On failure shows the standard error message, returns "" and sets *ok to false.
QString OpenFile(const QString &fileSpec, bool *ok = nullptr);

enum class TextEncoding { Utf8, Windows1252 };

// Writes text + CR LF, replacing the file through a temporary file so that a failure leaves
// the old file as it was. Returns false after the standard error message when it cannot.
bool SendDataToFile(const QString &text, const QString &fileSpec,
                    TextEncoding encoding = TextEncoding::Utf8);

} // namespace dv
