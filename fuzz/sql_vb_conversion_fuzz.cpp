// libFuzzer target for the SQL/VB string conversion: any text (pasted from anywhere) must
// convert both ways, and be strung together, without a crash or undefined behaviour; and SQL
// turned into VB and back gives the statement again, line by line.
#include "main/workbench/SqlVbConversion.h"

#include <cstdint>
#include <cstdlib>

using namespace dv::wb;

namespace {

// Inputs past this size find nothing new: every routine works line by line, and the quadratic
// search of the case-insensitive replace would only slow the run down.
constexpr size_t kMaxInput = 1024;

// SQL -> VB -> SQL: each line of the SQL (LF ends a line, CR is dropped, a last empty line after
// the final LF is none) comes back as it was, followed by a blank and CR LF. Lines holding a TAB
// (the way back drops TABs) or the word strSQL (the way back removes its assignments) are the
// two things the reverse cannot tell from VB syntax, so such texts are left out.
void CheckRoundTrip(const QString &sql)
{
    if (sql.contains(QLatin1Char('\t')) || sql.contains(QLatin1String("strsql"), Qt::CaseInsensitive)) return;
    QStringList lines = QString(sql).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (lines.last().isEmpty()) lines.removeLast();
    QString expected;
    for (const QString &line : std::as_const(lines)) expected += line + QStringLiteral(" \r\n");
    const QString back = ConvertVBCodeToSQL(ConvertSQLToVB(sql));
    if (back != expected) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString vb = ConvertSQLToVB(text);
    ConvertVBCodeToSQL(text);
    ConvertVBCodeToSQL(vb);
    StringTogether(text);
    CheckRoundTrip(text);
    return 0;
}
