// Turning SQL text into VB statements that build it in strSQL and back, the VB string builder
// of the code tool, the aligned-text copy of a grid selection and the font slider's positions.
#pragma once

#include <QList>
#include <QStringList>

namespace dv::wb {

// Text as it stands inside a VB string literal (double quotes doubled), and the whole literal.
QString InVbString(QString text);
QString VbLiteral(const QString &text);

// One VB line per SQL line: TAB "strSQL = " / TAB "strSQL = strSQL & " and the line as a VB
// string literal (double quotes doubled), each ending in CR LF.
QString ConvertSQLToVB(const QString &sql);
// The reverse: every line trimmed, the strSQL assignments and the string delimiters removed
// (a doubled quote inside a literal gives one quote), TABs removed, then a blank and CR LF.
// Text without "strSQL" comes back unchanged (with a final CR LF).
QString ConvertVBCodeToSQL(const QString &vbCode);
// Every line as "strString = strString & " + literal + " & vbCrLf" + CR LF.
QString StringTogether(const QString &text);

// Cells padded to the widest text of their column plus two blanks; rows end in CR LF.
QString GridToAlignedText(const QList<QStringList> &cells);

struct SliderFont {
    QString name;
    int size = 10;
    bool operator==(const SliderFont &) const = default;
};
// The font of slider positions 1..7 (Arial 8..12, Courier 10 and 12); others are clamped.
SliderFont FontForSliderPosition(int position);

} // namespace dv::wb
