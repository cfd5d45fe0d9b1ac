// The one list of routine kinds that the VB menu and dorvane-gen both read: every kind has
// exactly one row, at the place of its value, and no two rows share a word, caption or name.
#include "main/codegen/routines/RoutineKinds.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace dv::codegen;

TEST(RoutineKinds, EveryKindHasOneRowAndNoTwoRowsShareAName)
{
    QSet<int> kinds;
    QSet<QString> words, captions, objectNames;
    for (std::size_t i = 0; i < kRoutineKindCount; ++i) {
        const RoutineKindRow &row = kRoutineKinds[i];
        SCOPED_TRACE(row.word);
        // The rows are indexed by kind: a kind listed twice or left out would break this.
        EXPECT_EQ(std::size_t(row.kind), i);
        EXPECT_EQ(&RoutineKindRowOf(row.kind), &row);
        kinds << int(row.kind);
        words << QString::fromUtf8(row.word);
        captions << QString::fromUtf8(row.caption);
        objectNames << QString::fromUtf8(row.objectName);
        EXPECT_TRUE(QString::fromUtf8(row.objectName).startsWith(QStringLiteral("mnuVB")));
        EXPECT_FALSE(QString::fromUtf8(row.caption).isEmpty());
    }
    EXPECT_EQ(kinds.size(), int(kRoutineKindCount));
    EXPECT_EQ(words.size(), int(kRoutineKindCount));
    EXPECT_EQ(captions.size(), int(kRoutineKindCount));
    EXPECT_EQ(objectNames.size(), int(kRoutineKindCount));
    // The last kind of the enum closes the table.
    EXPECT_EQ(kRoutineKinds[kRoutineKindCount - 1].kind, RoutineKind::SelectByDescription);
}

TEST(RoutineKinds, WordsFindTheirKindAndNothingElseDoes)
{
    for (const RoutineKindRow &row : kRoutineKinds) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(RoutineKindOfWord(QString::fromUtf8(row.word)), row.kind);
    }
    for (const char *word : {"", "delete", "Select", "INSERT", " select", "select ", "fill grid", "mnuVBSelect"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(RoutineKindOfWord(QString::fromUtf8(word)), std::nullopt);
    }
}

TEST(RoutineKinds, UsageListsTheWordsInMenuOrder)
{
    EXPECT_EQ(RoutineKindWords(), QStringLiteral("select, insert, update, insertupdate, fillgrid or selectbydescription"));
}
