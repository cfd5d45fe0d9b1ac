// The fixture schema of the page tests: a Customer table with a lookup column shown as a
// selection list, a Yes/No column, a password column, a name with a blank and the two audit
// columns; and a table whose names would break the page if written unescaped.
#pragma once

#include "main/codegen/TableDescription.h"
#include "main/web/AspPages.h"

namespace dv::web::test {

inline ColumnInfo Column(const char *name, const char *category, int type, const char *typeName)
{
    ColumnInfo c;
    c.name = c.label = QString::fromUtf8(name);
    c.category = QString::fromLatin1(category);
    c.dataType = type;
    c.typeName = QString::fromLatin1(typeName);
    return c;
}

inline codegen::FormFieldValues Field(const char *type = "TextBox", bool visible = true, const char *lookupTable = "",
                                      const char *lookupField = "")
{
    codegen::FormFieldValues f;
    f.objectType = QString::fromLatin1(type);
    f.visible = visible ? codegen::kTrue : codegen::kFalse;
    f.locked = codegen::kFalse;
    f.lookupTable = QString::fromUtf8(lookupTable);
    f.lookupField = QString::fromUtf8(lookupField);
    return f;
}

inline codegen::TableDescription CustomerTable()
{
    codegen::TableDescription t;
    t.table = QStringLiteral("Customer");
    t.columns.columns = {Column("CustomerID", "Number", 3, "adInteger"),
                         Column("CustomerName", "Text", 200, "adVarChar"),
                         Column("RegionID", "Number", 3, "adInteger"),
                         Column("Active", "Boolean", 11, "adBoolean"),
                         Column("UserPassword", "Text", 200, "adVarChar"),
                         Column("Order Date", "Date", 135, "adDBTimeStamp"),
                         Column("Credit", "Number", 131, "adNumeric"),
                         Column("DateTimeCreated", "Date", 135, "adDBTimeStamp"),
                         Column("DateTimeLastUpdated", "Date", 135, "adDBTimeStamp")};
    t.columns.count = int(t.columns.columns.size());
    t.fields = {Field("TextBox", false), Field(), Field("ComboBox", true, "Region", "RegionName"), Field("CheckBox"),
                Field(), Field(), Field(), Field(), Field()};
    codegen::ApplyLookupLabels(t.columns, t.fields);
    return t;
}

// Names from someone else's database that try to end a string, a script section or an element.
inline codegen::TableDescription HostileTable()
{
    codegen::TableDescription t;
    t.table = QStringLiteral("[Bad \"Name\" <b>%>]");
    t.columns.columns = {Column("BadID", "Number", 3, "adInteger"),
                         Column("Title\"); Response.write(\"x", "Text", 200, "adVarChar"),
                         Column("<script>alert(1)</script>", "Text", 200, "adVarChar"),
                         Column("Note %> here", "Text", 200, "adVarChar")};
    t.columns.count = int(t.columns.columns.size());
    t.fields = {Field("TextBox", false), Field(), Field(), Field()};
    return t;
}

inline AspOptions Options(const char *kind)
{
    AspOptions o;
    o.routine.kind = dv::KindFromName(QString::fromLatin1(kind));
    o.connection.kind = o.routine.kind;
    o.connection.dataSource = QStringLiteral("Shop Data");
    o.connection.databaseInAsp = QStringLiteral("\\..\\db\\Shop.mdb");
    o.connection.isFile = o.routine.kind == dv::DbKind::Access;
    o.connection.user = QStringLiteral("web");
    o.connection.password = QStringLiteral("pa;ss\"word");
    return o;
}

} // namespace dv::web::test
