// libFuzzer target for the SQL/VB string conversion: any text (pasted from anywhere) must
// convert both ways, and be strung together, without a crash or undefined behaviour.
#include "main/workbench/SqlVbConversion.h"

#include <cstdint>
#include <cstdlib>

using namespace dv::wb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString vb = ConvertSQLToVB(text);
    ConvertVBCodeToSQL(text);
    ConvertVBCodeToSQL(vb);
    StringTogether(text);
    return 0;
}
