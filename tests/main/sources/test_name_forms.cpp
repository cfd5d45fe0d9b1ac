// Names made ready for SQL of a kind: the case preference, the kind's quotes, underscores.
#include "main/sources/DatabaseKind.h"
#include "main/store/Module1.h"

#include <gtest/gtest.h>

namespace dv {
namespace {

TEST(NameForms, CaseAndBracketsAndUnderscore)
{
    // A catalog name keeps the blanks at its ends ("qty" and " qty" are two columns); an
    // identifier for generated code is trimmed.
    const struct { const char *in; CasePreference pref; const char *brackets, *underscore; } cases[] = {
        {" Order Details ", CasePreference::None, "[ Order Details ]", "Order_Details"},
        {"Order Details", CasePreference::Upper, "[ORDER DETAILS]", "ORDER_DETAILS"},
        {"Order Details", CasePreference::Lower, "[order details]", "order_details"},
        {"Customers", CasePreference::Normal, "Customers", "Customers"},
        {"Customers  ", CasePreference::Upper, "[CUSTOMERS  ]", "CUSTOMERS"},
        {"  a b  c ", CasePreference::None, "[  a b  c ]", "a_b__c"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CaseAndBrackets(c.in, c.pref, DbKind::Access), QString(c.brackets)) << c.in;
        EXPECT_EQ(CaseAndUnderscore(c.in, c.pref), QString(c.underscore)) << c.in;
    }
    // Each kind quotes in its own way; a name already quoted is not quoted again.
    EXPECT_EQ(CaseAndBrackets("Order Details", CasePreference::None, DbKind::PostgreSql), QString("\"Order Details\""));
    EXPECT_EQ(CaseAndBrackets("Order Details", CasePreference::None, DbKind::MySql), QString("`Order Details`"));
    EXPECT_EQ(CaseAndBrackets("[Order Details]", CasePreference::None, DbKind::Access), QString("[Order Details]"));
    EXPECT_EQ(CaseAndBrackets("Customers", CasePreference::None, DbKind::PostgreSql), QString("\"Customers\""));
}

// Two option values in one process give two texts: nothing process-wide decides the case.
TEST(NameForms, TheOptionsPassedDecideTheCase)
{
    GeneratorOptions lower;
    lower.letterCase = CasePreference::Lower;
    GeneratorOptions upper;
    upper.letterCase = CasePreference::Upper;
    const GeneratorOptions asTyped;
    EXPECT_EQ(CaseAndBrackets("Order Details", lower.letterCase, DbKind::Access), QString("[order details]"));
    EXPECT_EQ(CaseAndBrackets("Order Details", upper.letterCase, DbKind::Access), QString("[ORDER DETAILS]"));
    EXPECT_EQ(CaseAndBrackets("Order Details", asTyped.letterCase, DbKind::Access), QString("[Order Details]"));
    EXPECT_EQ(CaseAndUnderscore("Order Details", lower), QString("order_details"));
    EXPECT_EQ(CaseAndUnderscore("Order Details", upper), QString("ORDER_DETAILS"));
    // Alternating calls do not leak one option into the other.
    EXPECT_EQ(CaseAndBrackets("Customers", lower.letterCase, DbKind::Access), QString("customers"));
    EXPECT_EQ(CaseAndBrackets("Customers", upper.letterCase, DbKind::Access), QString("CUSTOMERS"));
}

} // namespace
} // namespace dv
