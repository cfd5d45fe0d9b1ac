// The kinds of VB routine that the VB menu's "Generate VB Code Functions" submenu and
// `dorvane-gen routine KIND` offer. One row per kind, so the menu, the command line and its
// usage text cannot drift apart.
#pragma once

#include <QString>

#include <cstddef>
#include <iterator>
#include <optional>

namespace dv::codegen {

enum class RoutineKind { Select, Insert, Update, InsertUpdate, FillGrid, SelectByDescription };

struct RoutineKindRow {
    RoutineKind kind;
    const char *word;         // the KIND of `dorvane-gen routine KIND`
    const char *caption;      // the menu item's text
    const char *objectName;   // the menu item's object name
};

// In menu order, which is the order of the enum: a row's place is its kind's value.
inline constexpr RoutineKindRow kRoutineKinds[] = {
    {RoutineKind::Select, "select", "Select", "mnuVBSelect"},
    {RoutineKind::Insert, "insert", "Insert", "mnuVBInsert"},
    {RoutineKind::Update, "update", "Update", "mnuVBUpdate"},
    {RoutineKind::InsertUpdate, "insertupdate", "Insert/Update", "mnuVBInsertUpdate"},
    {RoutineKind::FillGrid, "fillgrid", "Fill Grid", "mnuVBFillGrid"},
    {RoutineKind::SelectByDescription, "selectbydescription", "Select By Description, Add If Needed",
     "mnuVBSelectByDescription"},
};
inline constexpr std::size_t kRoutineKindCount = std::size(kRoutineKinds);

constexpr bool routineKindsInEnumOrder()
{
    for (std::size_t i = 0; i < kRoutineKindCount; ++i)
        if (std::size_t(kRoutineKinds[i].kind) != i) return false;
    return true;
}
static_assert(routineKindsInEnumOrder(), "kRoutineKinds is indexed by RoutineKind");

inline const RoutineKindRow &RoutineKindRowOf(RoutineKind kind) { return kRoutineKinds[std::size_t(kind)]; }

// The kind of a command word, matched exactly (lower case); nullopt for any other word.
std::optional<RoutineKind> RoutineKindOfWord(const QString &word);

// The command words for the usage text: "select, insert, ... or selectbydescription".
QString RoutineKindWords();

} // namespace dv::codegen
