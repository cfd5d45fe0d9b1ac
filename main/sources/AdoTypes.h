// ADO data-type numbers: their names and the four categories the generators decide on.
#pragma once

#include <QString>

namespace dv {

struct AdoType {
    QString name;       // "adInteger", …, or "Undefined by ADO"
    QString category;   // "Text", "Number", "Date" or "Boolean"
};

AdoType AdoTypeInfo(int dataType);

} // namespace dv
