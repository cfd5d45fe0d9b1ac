/*
 * Looks up an ADO data-type number in a fixed table and returns its constant name and one of the
 * categories Text, Number, Date or Boolean. Numbers that are not in the table get the name
 * "Undefined by ADO" and the Text category, so a caller always receives a usable category.
 */
#include "main/sources/AdoTypes.h"

namespace dv {

AdoType AdoTypeInfo(int dataType)
{
    struct Row { int type; const char *name; const char *category; };
    static const Row rows[] = {
        {0, "adEmpty", "Text"},           {2, "adSmallInt", "Number"},
        {3, "adInteger", "Number"},       {4, "adSingle", "Number"},
        {5, "adDouble", "Number"},        {6, "adCurrency", "Number"},
        {7, "adDate", "Date"},            {8, "adBSTR", "Text"},
        {9, "adIDispatch", "Text"},       {10, "adError", "Number"},
        {11, "adBoolean", "Boolean"},     {12, "adVariant", "Text"},
        {13, "adIUnknown", "Text"},       {14, "adDecimal", "Number"},
        {16, "adTinyInt", "Number"},      {17, "adUnsignedTinyInt", "Number"},
        {18, "adUnsignedSmallInt", "Number"}, {19, "adUnsignedInt", "Number"},
        {20, "adBigInt", "Number"},       {21, "adUnsignedBigInt", "Number"},
        {72, "adGUID", "Text"},           {128, "adBinary", "Text"},
        {129, "adChar", "Text"},          {130, "adWChar", "Text"},
        {131, "adNumeric", "Number"},     {132, "adUserDefined", "Text"},
        {133, "adDBDate", "Date"},        {134, "adDBTime", "Date"},
        {135, "adDBTimeStamp", "Date"},   {200, "adVarChar", "Text"},
        {201, "adLongVarChar", "Text"},   {202, "adVarWChar", "Text"},
        {203, "adLongVarWChar", "Text"},  {204, "adVarBinary", "Text"},
        {205, "adLongVarBinary", "Text"},
    };
    // A linear scan of 35 rows whose type numbers are all distinct, so at most one row can match.
    // For example, 131 gives adNumeric with Number and 135 gives adDBTimeStamp with Date.
    for (const Row &r : rows)
        if (r.type == dataType) return {QString::fromLatin1(r.name), QString::fromLatin1(r.category)};
    // Numbers in the gaps, such as 1 or 15, land here, so the category is still Text and never
    // empty.
    return {QStringLiteral("Undefined by ADO"), QStringLiteral("Text")};
}

} // namespace dv
