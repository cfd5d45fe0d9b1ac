// What a tool window takes from the program that opens it, as values: the windows read no
// process-wide state, so the caller (the main window's router, or a test) decides all of it.
#pragma once

#include "main/sources/Connections.h"
#include "main/sources/DataSourceRegistry.h"
#include "main/store/GeneratorOptions.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace dv::tools {

struct ToolContext {
    QList<DataSourceEntry> registry;   // read when the tool opens, in the data-source list's order
    bool displaySystemTables = false;  // table lists show the system tables
    CasePreference letterCase = CasePreference::None;   // how table lists show names
    int timeoutSeconds = 60;           // of every connection the tool opens
    // Asked when a DSN refuses its saved login; nullopt = cancelled.
    std::function<std::optional<Credentials>(const QString &dsn)> login;
};

} // namespace dv::tools
