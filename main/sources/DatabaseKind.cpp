/*
 * Holds one constant KindRules row per DbKind, describing how the program deals with that kind of
 * database: recognition texts and extensions, row-limit syntax, name quoting and case rules,
 * reserved words, comment and literal syntax, generated open statements and transfer column types.
 * The table is computed at compile time in enum order, and static_asserts check that order and
 * that every reserved-word list is sorted for binary search. The public functions read these rows
 * to recognise a kind from a driver, file or name, to build row-limit words and open statements,
 * and to quote, unquote and re-case table and column names.
 */
#include "main/sources/DatabaseKind.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace dv {

namespace {

// Every list here ends in nullptr, and every loop below walks a list until that entry, so kNone is
// an empty list.
constexpr const char *kNone[] = {nullptr};

// Driver texts are matched as case-insensitive substrings of a driver description. File extensions
// are compared whole, case-insensitively and without the dot.
constexpr const char *kAccessDrivers[] = {"Access", nullptr};
constexpr const char *kAccessFiles[] = {"mdb", "accdb", nullptr};
constexpr const char *kSqlServerDrivers[] = {"SQL Server", nullptr};
constexpr const char *kMySqlDrivers[] = {"MySQL", "MariaDB", nullptr};
constexpr const char *kOracleDrivers[] = {"Oracle", nullptr};
constexpr const char *kPostgreSqlDrivers[] = {"PostgreSQL", "psqlodbc", nullptr};
constexpr const char *kSqliteDrivers[] = {"SQLite", nullptr};
constexpr const char *kSqliteFiles[] = {"db", "sqlite", "sqlite3", nullptr};

// Positional TransferTypes initialisers that follow the struct's field order. kPostgreSqlTypes and
// kOtherTypes differ only in three of their last four values.
constexpr TransferTypes kPostgreSqlTypes{
    "boolean", "integer", "bigint", "real", "double precision", "numeric", "numeric",
    "date", "time", "timestamp", "bytea", "text",
    "varchar(%1)", 0, 0, "numeric", true, "", true};

// A driver nobody taught the program: the standard SQL types PostgreSQL also takes.
constexpr TransferTypes kOtherTypes{
    "boolean", "integer", "bigint", "real", "double precision", "numeric", "numeric",
    "date", "time", "timestamp", "bytea", "text",
    "varchar(%1)", 0, 0, "DECIMAL", true, "(38,10)", false};

constexpr TransferTypes kSqliteTypes{
    "BOOLEAN", "INTEGER", "INTEGER", "REAL", "DOUBLE", "NUMERIC", "NUMERIC",
    "DATE", "TIME", "DATETIME", "BLOB", "TEXT",
    "VARCHAR(%1)", 0, 0, "NUMERIC", true, "", false};

constexpr TransferTypes kMySqlTypes{
    "TINYINT(1)", "INT", "BIGINT", "FLOAT", "DOUBLE", "DECIMAL(38,10)", "DECIMAL(38,10)",
    "DATE", "TIME", "DATETIME", "LONGBLOB", "LONGTEXT",
    "varchar(%1)", 0, 0, "DECIMAL", true, "(38,10)", false};

constexpr TransferTypes kSqlServerTypes{
    "BIT", "INT", "BIGINT", "REAL", "FLOAT", "DECIMAL(38,10)", "DECIMAL(38,10)",
    "DATE", "TIME", "DATETIME2", "VARBINARY(MAX)", "NVARCHAR(MAX)",
    "NVARCHAR(%1)", 0, 0, "DECIMAL", true, "(38,10)", false};

constexpr TransferTypes kOracleTypes{
    "NUMBER(1)", "NUMBER(10)", "NUMBER(19)", "BINARY_FLOAT", "BINARY_DOUBLE", "NUMBER", "NUMBER",
    "DATE", "DATE", "TIMESTAMP", "BLOB", "NCLOB",
    "NVARCHAR2(%1)", 2000, 0, "NUMBER", true, "", false};

constexpr TransferTypes kAccessTypes{
    "YESNO", "LONG", "DOUBLE", "SINGLE", "DOUBLE", "CURRENCY", "DOUBLE",
    "DATETIME", "DATETIME", "DATETIME", "LONGBINARY", "MEMO",
    "TEXT(%1)", 0, 255, "CURRENCY", false, "", false};

// PostgreSQL's reserved key words, those that may name no column or table unquoted (also the
// ones reserved yet allowed as function or type names).
constexpr const char *kPostgreSqlReserved[] = {
    "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "AUTHORIZATION", "BINARY",
    "BOTH", "CASE", "CAST", "CHECK", "COLLATE", "COLLATION", "COLUMN", "CONCURRENTLY", "CONSTRAINT", "CREATE",
    "CROSS", "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME",
    "CURRENT_TIMESTAMP", "CURRENT_USER", "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END",
    "EXCEPT", "FALSE", "FETCH", "FOR", "FOREIGN", "FREEZE", "FROM", "FULL", "GRANT", "GROUP", "HAVING",
    "ILIKE", "IN", "INITIALLY", "INNER", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "LATERAL", "LEADING",
    "LEFT", "LIKE", "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL", "OFFSET",
    "ON", "ONLY", "OR", "ORDER", "OUTER", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES", "RETURNING",
    "RIGHT", "SELECT", "SESSION_USER", "SIMILAR", "SOME", "SYMMETRIC", "SYSTEM_USER", "TABLE", "TABLESAMPLE",
    "THEN", "TO", "TRAILING", "TRUE", "UNION", "UNIQUE", "USER", "USING", "VARIADIC", "VERBOSE", "WHEN",
    "WHERE", "WINDOW", "WITH", nullptr};
// MySQL's and MariaDB's reserved words, both servers' together: a word either reserves is quoted.
constexpr const char *kMySqlReserved[] = {
    "ACCESSIBLE", "ADD", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "ASENSITIVE", "BEFORE", "BETWEEN",
    "BIGINT", "BINARY", "BLOB", "BOTH", "BY", "CALL", "CASCADE", "CASE", "CHANGE", "CHAR", "CHARACTER",
    "CHECK", "COLLATE", "COLUMN", "CONDITION", "CONSTRAINT", "CONTINUE", "CONVERT", "CREATE", "CROSS", "CUBE",
    "CUME_DIST", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
    "CURSOR", "DATABASE", "DATABASES", "DAY_HOUR", "DAY_MICROSECOND", "DAY_MINUTE", "DAY_SECOND", "DEC",
    "DECIMAL", "DECLARE", "DEFAULT", "DELAYED", "DELETE", "DELETE_DOMAIN_ID", "DENSE_RANK", "DESC",
    "DESCRIBE", "DETERMINISTIC", "DISTINCT", "DISTINCTROW", "DIV", "DOUBLE", "DO_DOMAIN_IDS", "DROP", "DUAL",
    "EACH", "ELSE", "ELSEIF", "EMPTY", "ENCLOSED", "ESCAPED", "EXCEPT", "EXISTS", "EXIT", "EXPLAIN", "FALSE",
    "FETCH", "FIRST_VALUE", "FLOAT", "FLOAT4", "FLOAT8", "FOR", "FORCE", "FOREIGN", "FROM", "FULLTEXT",
    "FUNCTION", "GENERAL", "GENERATED", "GET", "GRANT", "GROUP", "GROUPING", "GROUPS", "HAVING",
    "HIGH_PRIORITY", "HOUR_MICROSECOND", "HOUR_MINUTE", "HOUR_SECOND", "IF", "IGNORE", "IGNORE_DOMAIN_IDS",
    "IGNORE_SERVER_IDS", "IN", "INDEX", "INFILE", "INNER", "INOUT", "INSENSITIVE", "INSERT", "INT", "INT1",
    "INT2", "INT3", "INT4", "INT8", "INTEGER", "INTERSECT", "INTERVAL", "INTO", "IO_AFTER_GTIDS",
    "IO_BEFORE_GTIDS", "IS", "ITERATE", "JOIN", "JSON_TABLE", "KEY", "KEYS", "KILL", "LAG", "LAST_VALUE",
    "LATERAL", "LEAD", "LEADING", "LEAVE", "LEFT", "LIKE", "LIMIT", "LINEAR", "LINES", "LOAD", "LOCALTIME",
    "LOCALTIMESTAMP", "LOCK", "LONG", "LONGBLOB", "LONGTEXT", "LOOP", "LOW_PRIORITY", "MASTER_BIND",
    "MASTER_HEARTBEAT_PERIOD", "MASTER_SSL_VERIFY_SERVER_CERT", "MATCH", "MAXVALUE", "MEDIUMBLOB",
    "MEDIUMINT", "MEDIUMTEXT", "MIDDLEINT", "MINUTE_MICROSECOND", "MINUTE_SECOND", "MOD", "MODIFIES",
    "NATURAL", "NOT", "NO_WRITE_TO_BINLOG", "NTH_VALUE", "NTILE", "NULL", "NUMERIC", "OF", "OFFSET", "ON",
    "OPTIMIZE", "OPTIMIZER_COSTS", "OPTION", "OPTIONALLY", "OR", "ORDER", "OUT", "OUTER", "OUTFILE", "OVER",
    "PAGE_CHECKSUM", "PARSE_VCOL_EXPR", "PARTITION", "PERCENT_RANK", "POSITION", "PRECISION", "PRIMARY",
    "PROCEDURE", "PURGE", "QUALIFY", "RANGE", "RANK", "READ", "READS", "READ_WRITE", "REAL", "RECURSIVE",
    "REFERENCES", "REF_SYSTEM_ID", "REGEXP", "RELEASE", "RENAME", "REPEAT", "REPLACE", "REQUIRE", "RESIGNAL",
    "RESTRICT", "RETURN", "RETURNING", "REVOKE", "RIGHT", "RLIKE", "ROW", "ROWS", "ROW_NUMBER", "SCHEMA",
    "SCHEMAS", "SECOND_MICROSECOND", "SELECT", "SENSITIVE", "SEPARATOR", "SET", "SHOW", "SIGNAL", "SLOW",
    "SMALLINT", "SPATIAL", "SPECIFIC", "SQL", "SQLEXCEPTION", "SQLSTATE", "SQLWARNING", "SQL_BIG_RESULT",
    "SQL_CALC_FOUND_ROWS", "SQL_SMALL_RESULT", "SSL", "STARTING", "STATS_AUTO_RECALC", "STATS_PERSISTENT",
    "STATS_SAMPLE_PAGES", "STORED", "STRAIGHT_JOIN", "SYSTEM", "TABLE", "TABLESAMPLE", "TERMINATED", "THEN",
    "TINYBLOB", "TINYINT", "TINYTEXT", "TO", "TRAILING", "TRIGGER", "TRUE", "UNDO", "UNION", "UNIQUE",
    "UNLOCK", "UNSIGNED", "UPDATE", "USAGE", "USE", "USING", "UTC_DATE", "UTC_TIME", "UTC_TIMESTAMP",
    "VALUES", "VARBINARY", "VARCHAR", "VARCHARACTER", "VARYING", "VIRTUAL", "WHEN", "WHERE", "WHILE",
    "WINDOW", "WITH", "WRITE", "XOR", "YEAR_MONTH", "ZEROFILL", nullptr};
// SQLite's keywords, all of which it documents as needing quotes to be used as names.
constexpr const char *kSqliteReserved[] = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS", "ASC", "ATTACH",
    "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE",
    "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC",
    "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE",
    "EXISTS", "EXPLAIN", "FAIL", "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL",
    "GENERATED", "GLOB", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED",
    "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST",
    "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL",
    "NULLS", "OF", "OFFSET", "ON", "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA",
    "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX",
    "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT",
    "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION", "TRIGGER",
    "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL", "WHEN", "WHERE",
    "WINDOW", "WITH", "WITHOUT", nullptr};
// SQL Server's reserved keywords.
constexpr const char *kSqlServerReserved[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN", "BETWEEN", "BREAK",
    "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED", "COALESCE",
    "COLLATE", "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE",
    "CONVERT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_USER", "CURSOR", "DATABASE", "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY",
    "DESC", "DISK", "DISTINCT", "DISTRIBUTED", "DOUBLE", "DROP", "DUMP", "ELSE", "END", "ERRLVL", "ESCAPE",
    "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "EXTERNAL", "FETCH", "FILE", "FILLFACTOR", "FOR",
    "FOREIGN", "FREETEXT", "FREETEXTTABLE", "FROM", "FULL", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING",
    "HOLDLOCK", "IDENTITY", "IDENTITYCOL", "IDENTITY_INSERT", "IF", "IN", "INDEX", "INNER", "INSERT",
    "INTERSECT", "INTO", "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD", "MERGE", "NATIONAL",
    "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF", "OFF", "OFFSETS", "ON", "OPEN",
    "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION", "OR", "ORDER", "OUTER", "OVER",
    "PERCENT", "PIVOT", "PLAN", "PRECISION", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "PUBLIC", "RAISERROR",
    "READ", "READTEXT", "RECONFIGURE", "REFERENCES", "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVERT",
    "REVOKE", "RIGHT", "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SECURITYAUDIT",
    "SELECT", "SEMANTICKEYPHRASETABLE", "SEMANTICSIMILARITYDETAILSTABLE", "SEMANTICSIMILARITYTABLE",
    "SESSION_USER", "SET", "SETUSER", "SHUTDOWN", "SOME", "STATISTICS", "SYSTEM_USER", "TABLE", "TABLESAMPLE",
    "TEXTSIZE", "THEN", "TO", "TOP", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE", "TRY_CONVERT", "TSEQUAL",
    "UNION", "UNIQUE", "UNPIVOT", "UPDATE", "UPDATETEXT", "USE", "USER", "VALUES", "VARYING", "VIEW",
    "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WITHIN", "WRITETEXT", nullptr};
// Access reads SQL Server's reserved keywords as such, and Jet SQL's own besides.
constexpr const char *kAccessReserved[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN", "BETWEEN", "BREAK",
    "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED", "COALESCE",
    "COLLATE", "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE",
    "CONVERT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_USER", "CURSOR", "DATABASE", "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY",
    "DESC", "DISALLOW", "DISK", "DISTINCT", "DISTINCTROW", "DISTRIBUTED", "DOUBLE", "DROP", "DUMP", "ELSE",
    "END", "EQV", "ERRLVL", "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "EXTERNAL", "FALSE",
    "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN", "FREETEXT", "FREETEXTTABLE", "FROM", "FULL", "FUNCTION",
    "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK", "IDENTITY", "IDENTITYCOL", "IDENTITY_INSERT", "IF", "IMP",
    "IN", "INDEX", "INNER", "INSERT", "INTERSECT", "INTO", "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE",
    "LINENO", "LOAD", "MERGE", "MOD", "NATIONAL", "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF",
    "OFF", "OFFSETS", "ON", "OPEN", "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION", "OR",
    "ORDER", "OUTER", "OVER", "OWNERACCESS", "PARAMETERS", "PERCENT", "PIVOT", "PLAN", "PRECISION", "PRIMARY",
    "PRINT", "PROC", "PROCEDURE", "PUBLIC", "RAISERROR", "READ", "READTEXT", "RECONFIGURE", "REFERENCES",
    "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVERT", "REVOKE", "RIGHT", "ROLLBACK", "ROWCOUNT",
    "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SECURITYAUDIT", "SELECT", "SEMANTICKEYPHRASETABLE",
    "SEMANTICSIMILARITYDETAILSTABLE", "SEMANTICSIMILARITYTABLE", "SESSION_USER", "SET", "SETUSER", "SHUTDOWN",
    "SOME", "STATISTICS", "SYSTEM_USER", "TABLE", "TABLESAMPLE", "TEXTSIZE", "THEN", "TO", "TOP", "TRAN",
    "TRANSACTION", "TRANSFORM", "TRIGGER", "TRUE", "TRUNCATE", "TRY_CONVERT", "TSEQUAL", "UNION", "UNIQUE",
    "UNPIVOT", "UPDATE", "UPDATETEXT", "USE", "USER", "VALUES", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE",
    "WHILE", "WITH", "WITHIN", "WRITETEXT", "XOR", nullptr};
// Oracle's reserved words.
constexpr const char *kOracleReserved[] = {
    "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY", "CHAR", "CHECK",
    "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE", "CURRENT", "DATE", "DECIMAL", "DEFAULT",
    "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FROM",
    "GRANT", "GROUP", "HAVING", "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INSERT",
    "INTEGER", "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS", "MLSLABEL",
    "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT", "NULL", "NUMBER", "OF", "OFFLINE", "ON",
    "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR", "PRIVILEGES", "PUBLIC", "RAW", "RENAME",
    "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM", "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE",
    "SMALLINT", "START", "SUCCESSFUL", "SYNONYM", "SYSDATE", "TABLE", "THEN", "TO", "TRIGGER", "UID", "UNION",
    "UNIQUE", "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER", "WHERE",
    "WITH", nullptr};
// A driver nobody taught the program: every word some kind reserves.
constexpr const char *kOtherReserved[] = {
    "ABORT", "ACCESS", "ACCESSIBLE", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYSE", "ANALYZE",
    "AND", "ANY", "ARRAY", "AS", "ASC", "ASENSITIVE", "ASYMMETRIC", "ATTACH", "AUDIT", "AUTHORIZATION",
    "AUTOINCREMENT", "BACKUP", "BEFORE", "BEGIN", "BETWEEN", "BIGINT", "BINARY", "BLOB", "BOTH", "BREAK",
    "BROWSE", "BULK", "BY", "CALL", "CASCADE", "CASE", "CAST", "CHANGE", "CHAR", "CHARACTER", "CHECK",
    "CHECKPOINT", "CLOSE", "CLUSTER", "CLUSTERED", "COALESCE", "COLLATE", "COLLATION", "COLUMN", "COMMENT",
    "COMMIT", "COMPRESS", "COMPUTE", "CONCURRENTLY", "CONDITION", "CONFLICT", "CONNECT", "CONSTRAINT",
    "CONTAINS", "CONTAINSTABLE", "CONTINUE", "CONVERT", "CREATE", "CROSS", "CUBE", "CUME_DIST", "CURRENT",
    "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_USER", "CURSOR", "DATABASE", "DATABASES", "DATE", "DAY_HOUR", "DAY_MICROSECOND", "DAY_MINUTE",
    "DAY_SECOND", "DBCC", "DEALLOCATE", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DEFERRABLE", "DEFERRED",
    "DELAYED", "DELETE", "DELETE_DOMAIN_ID", "DENSE_RANK", "DENY", "DESC", "DESCRIBE", "DETACH",
    "DETERMINISTIC", "DISALLOW", "DISK", "DISTINCT", "DISTINCTROW", "DISTRIBUTED", "DIV", "DO", "DOUBLE",
    "DO_DOMAIN_IDS", "DROP", "DUAL", "DUMP", "EACH", "ELSE", "ELSEIF", "EMPTY", "ENCLOSED", "END", "EQV",
    "ERRLVL", "ESCAPE", "ESCAPED", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXEC", "EXECUTE", "EXISTS", "EXIT",
    "EXPLAIN", "EXTERNAL", "FAIL", "FALSE", "FETCH", "FILE", "FILLFACTOR", "FILTER", "FIRST", "FIRST_VALUE",
    "FLOAT", "FLOAT4", "FLOAT8", "FOLLOWING", "FOR", "FORCE", "FOREIGN", "FREETEXT", "FREETEXTTABLE",
    "FREEZE", "FROM", "FULL", "FULLTEXT", "FUNCTION", "GENERAL", "GENERATED", "GET", "GLOB", "GOTO", "GRANT",
    "GROUP", "GROUPING", "GROUPS", "HAVING", "HIGH_PRIORITY", "HOLDLOCK", "HOUR_MICROSECOND", "HOUR_MINUTE",
    "HOUR_SECOND", "IDENTIFIED", "IDENTITY", "IDENTITYCOL", "IDENTITY_INSERT", "IF", "IGNORE",
    "IGNORE_DOMAIN_IDS", "IGNORE_SERVER_IDS", "ILIKE", "IMMEDIATE", "IMP", "IN", "INCREMENT", "INDEX",
    "INDEXED", "INFILE", "INITIAL", "INITIALLY", "INNER", "INOUT", "INSENSITIVE", "INSERT", "INSTEAD", "INT",
    "INT1", "INT2", "INT3", "INT4", "INT8", "INTEGER", "INTERSECT", "INTERVAL", "INTO", "IO_AFTER_GTIDS",
    "IO_BEFORE_GTIDS", "IS", "ISNULL", "ITERATE", "JOIN", "JSON_TABLE", "KEY", "KEYS", "KILL", "LAG", "LAST",
    "LAST_VALUE", "LATERAL", "LEAD", "LEADING", "LEAVE", "LEFT", "LEVEL", "LIKE", "LIMIT", "LINEAR", "LINENO",
    "LINES", "LOAD", "LOCALTIME", "LOCALTIMESTAMP", "LOCK", "LONG", "LONGBLOB", "LONGTEXT", "LOOP",
    "LOW_PRIORITY", "MASTER_BIND", "MASTER_HEARTBEAT_PERIOD", "MASTER_SSL_VERIFY_SERVER_CERT", "MATCH",
    "MATERIALIZED", "MAXEXTENTS", "MAXVALUE", "MEDIUMBLOB", "MEDIUMINT", "MEDIUMTEXT", "MERGE", "MIDDLEINT",
    "MINUS", "MINUTE_MICROSECOND", "MINUTE_SECOND", "MLSLABEL", "MOD", "MODE", "MODIFIES", "MODIFY",
    "NATIONAL", "NATURAL", "NO", "NOAUDIT", "NOCHECK", "NOCOMPRESS", "NONCLUSTERED", "NOT", "NOTHING",
    "NOTNULL", "NOWAIT", "NO_WRITE_TO_BINLOG", "NTH_VALUE", "NTILE", "NULL", "NULLIF", "NULLS", "NUMBER",
    "NUMERIC", "OF", "OFF", "OFFLINE", "OFFSET", "OFFSETS", "ON", "ONLINE", "ONLY", "OPEN", "OPENDATASOURCE",
    "OPENQUERY", "OPENROWSET", "OPENXML", "OPTIMIZE", "OPTIMIZER_COSTS", "OPTION", "OPTIONALLY", "OR",
    "ORDER", "OTHERS", "OUT", "OUTER", "OUTFILE", "OVER", "OVERLAPS", "OWNERACCESS", "PAGE_CHECKSUM",
    "PARAMETERS", "PARSE_VCOL_EXPR", "PARTITION", "PCTFREE", "PERCENT", "PERCENT_RANK", "PIVOT", "PLACING",
    "PLAN", "POSITION", "PRAGMA", "PRECEDING", "PRECISION", "PRIMARY", "PRINT", "PRIOR", "PRIVILEGES", "PROC",
    "PROCEDURE", "PUBLIC", "PURGE", "QUALIFY", "QUERY", "RAISE", "RAISERROR", "RANGE", "RANK", "RAW", "READ",
    "READS", "READTEXT", "READ_WRITE", "REAL", "RECONFIGURE", "RECURSIVE", "REFERENCES", "REF_SYSTEM_ID",
    "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPEAT", "REPLACE", "REPLICATION", "REQUIRE", "RESIGNAL",
    "RESOURCE", "RESTORE", "RESTRICT", "RETURN", "RETURNING", "REVERT", "REVOKE", "RIGHT", "RLIKE",
    "ROLLBACK", "ROW", "ROWCOUNT", "ROWGUIDCOL", "ROWID", "ROWNUM", "ROWS", "ROW_NUMBER", "RULE", "SAVE",
    "SAVEPOINT", "SCHEMA", "SCHEMAS", "SECOND_MICROSECOND", "SECURITYAUDIT", "SELECT",
    "SEMANTICKEYPHRASETABLE", "SEMANTICSIMILARITYDETAILSTABLE", "SEMANTICSIMILARITYTABLE", "SENSITIVE",
    "SEPARATOR", "SESSION", "SESSION_USER", "SET", "SETUSER", "SHARE", "SHOW", "SHUTDOWN", "SIGNAL",
    "SIMILAR", "SIZE", "SLOW", "SMALLINT", "SOME", "SPATIAL", "SPECIFIC", "SQL", "SQLEXCEPTION", "SQLSTATE",
    "SQLWARNING", "SQL_BIG_RESULT", "SQL_CALC_FOUND_ROWS", "SQL_SMALL_RESULT", "SSL", "START", "STARTING",
    "STATISTICS", "STATS_AUTO_RECALC", "STATS_PERSISTENT", "STATS_SAMPLE_PAGES", "STORED", "STRAIGHT_JOIN",
    "SUCCESSFUL", "SYMMETRIC", "SYNONYM", "SYSDATE", "SYSTEM", "SYSTEM_USER", "TABLE", "TABLESAMPLE", "TEMP",
    "TEMPORARY", "TERMINATED", "TEXTSIZE", "THEN", "TIES", "TINYBLOB", "TINYINT", "TINYTEXT", "TO", "TOP",
    "TRAILING", "TRAN", "TRANSACTION", "TRANSFORM", "TRIGGER", "TRUE", "TRUNCATE", "TRY_CONVERT", "TSEQUAL",
    "UID", "UNBOUNDED", "UNDO", "UNION", "UNIQUE", "UNLOCK", "UNPIVOT", "UNSIGNED", "UPDATE", "UPDATETEXT",
    "USAGE", "USE", "USER", "USING", "UTC_DATE", "UTC_TIME", "UTC_TIMESTAMP", "VACUUM", "VALIDATE", "VALUES",
    "VARBINARY", "VARCHAR", "VARCHAR2", "VARCHARACTER", "VARIADIC", "VARYING", "VERBOSE", "VIEW", "VIRTUAL",
    "WAITFOR", "WHEN", "WHENEVER", "WHERE", "WHILE", "WINDOW", "WITH", "WITHIN", "WITHOUT", "WRITE",
    "WRITETEXT", "XOR", "YEAR_MONTH", "ZEROFILL", nullptr};

using RL = RowLimit;

// Every kind hides the same system tables today: SQL Server's and Access's own, whatever the
// source, as the table list always has.
constexpr const char *kSystemTablePrefixes[] = {"sys", "msys", "spt_", nullptr};

// Texts shared by several rows. Their %1 is filled by QString::arg in AspOpenStatement.
constexpr const char kDeleteFrom[] = "DELETE FROM";
constexpr const char kMissingFile[] = "Could not find database file: ";
// %1 receives the data source name passed to AspOpenStatement.
constexpr const char kDsnOpen[] = "gDb.Open \"Provider=MSDASQL; DSN=%1;\"";
// %1 receives the data source name passed to AspOpenStatement. The user and password are not
// filled here: the emitted statement joins in gDbUID and gDbPWD itself.
constexpr const char kLoginOpen[] =
    "gDb.Open \"Provider=MSDASQL; Driver={SQL Server};Server=%1;UID=\" & gDbUID & \";PWD=\" & gDbPWD & \";\"";

// Designated initialisers must follow KindRules' declaration order, so a new field has to go in
// the same place in all seven rows. Being constexpr lets kRules be computed at compile time.
constexpr KindRules rulesFor(DbKind kind)
{
    switch (kind) {
    // Brackets for quoting, Top for every row-limit use, "DELETE * FROM", and only a file form of
    // the open statement, so AspOpenStatement always opens Access by path.
    case DbKind::Access:
        return {.kind = kind, .name = "Access", .driverTexts = kAccessDrivers, .fileExtensions = kAccessFiles,
                .driverFamily = db::DriverFamily::MdbTools,
                .cannedList = RL::Top, .cannedColumns = RL::Top, .generatedSelect = RL::Top, .sampleRows = RL::Top,
                .webList = RL::Top, .generatedSelectRows = 500, .ordersByCountAlias = false,
                .copiesByCreateAs = false,
                .quoteOpen = u'[', .quoteClose = u']', .plainCase = PlainCase::Any,
                .tableCase = NameCase::Ignored, .columnCase = NameCase::Ignored,
                .reservedWords = kAccessReserved,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = false,
                .hidesAccessObjects = true, .readsBrackets = true, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .hashComments = false, .dashCommentNeedsBlank = false, .nestedComments = false, .executableComments = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = "DELETE * FROM",
                // The file is opened by path even when the source is a data source name.
                .aspOpenFile = "gDb.Open \"DBQ=\" & APPL_PHYSICAL_PATH & \"%1;Driver={Microsoft Access Driver (*.mdb)}\"\r\n",
                .aspOpenSource = nullptr, .aspUsesLogin = false,
                .vbOpensFileByPath = true, .missingFileMessage = "Could not find Access Database file: ",
                .transfer = kAccessTypes,
                .lineBreakCountSql = nullptr,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    // SET ROWCOUNT limits the canned list, canned columns and generated selects, while sample rows
    // and web lists use Top. With no file extensions, only a driver text can select this kind.
    case DbKind::SqlServer:
        return {.kind = kind, .name = "SQL Server", .driverTexts = kSqlServerDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::Unknown,
                .cannedList = RL::SetRowCount, .cannedColumns = RL::SetRowCount, .generatedSelect = RL::SetRowCount,
                .sampleRows = RL::Top, .webList = RL::Top, .generatedSelectRows = 500, .ordersByCountAlias = false,
                .copiesByCreateAs = false,
                .quoteOpen = u'[', .quoteClose = u']', .plainCase = PlainCase::Any,
                .tableCase = NameCase::Ignored, .columnCase = NameCase::Ignored,
                .reservedWords = kSqlServerReserved,
                .tablesFromCatalog = false, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = true, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .hashComments = false, .dashCommentNeedsBlank = false, .nestedComments = true, .executableComments = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kLoginOpen, .aspUsesLogin = true,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kSqlServerTypes,
                .lineBreakCountSql = nullptr,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    // Back-ticks for quoting; LIMIT everywhere except canned columns; AskServer as the table rule,
    // which makes ServerIgnoresTableCase query the server. The line-break count is the length
    // removed by deleting CR LF pairs, halved: for a value of length 6 holding two pairs, (6 - 2)
    // DIV 2 = 2.
    case DbKind::MySql:
        return {.kind = kind, .name = "MySQL", .driverTexts = kMySqlDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::MariaDB,
                .cannedList = RL::Limit, .cannedColumns = RL::None, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .webList = RL::Limit, .generatedSelectRows = 100, .ordersByCountAlias = true,
                .copiesByCreateAs = true,
                .quoteOpen = u'`', .quoteClose = u'`', .plainCase = PlainCase::Any,
                .tableCase = NameCase::AskServer, .columnCase = NameCase::Ignored,
                .reservedWords = kMySqlReserved,
                .tablesFromCatalog = true, .columnsInCatalogOrder = true, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = true, .backslashEscapes = true,
                .dollarQuotes = false,
                .hashComments = true, .dashCommentNeedsBlank = true, .nestedComments = false, .executableComments = true,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kMySqlTypes,
                .lineBreakCountSql = "((LENGTH(%1) - LENGTH(REPLACE(%1, CHAR(13, 10), ''))) DIV 2)",
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    // With PlainCase::Upper, only names with no lower-case letters stay unquoted.
    // columnDictionarySql ends just after an opening quote, so a table name and the closing quote
    // must be appended to it before it runs.
    case DbKind::Oracle:
        return {.kind = kind, .name = "Oracle", .driverTexts = kOracleDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::Unknown,
                .cannedList = RL::RowNum, .cannedColumns = RL::None, .generatedSelect = RL::RowNum,
                .sampleRows = RL::RowNum, .webList = RL::RowNum, .generatedSelectRows = 100,
                .ordersByCountAlias = false,
                .copiesByCreateAs = true,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Upper,
                .tableCase = NameCase::FoldsUnquoted, .columnCase = NameCase::FoldsUnquoted,
                .reservedWords = kOracleReserved,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .hashComments = false, .dashCommentNeedsBlank = false, .nestedComments = false, .executableComments = false,
                .holdsDeclaredLength = true,
                .columnDictionarySql = "SELECT column_name, data_type, data_length, nullable \r\n"
                                       "FROM all_tab_columns \r\n"
                                       "WHERE table_name = '",
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kOracleTypes,
                .lineBreakCountSql = nullptr,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    // With PlainCase::Lower, only names with no upper-case letters stay unquoted. This is the only
    // row that sets booleanTrue and booleanFalse, and the only one that reads dollar quotes.
    case DbKind::PostgreSql:
        return {.kind = kind, .name = "PostgreSQL", .driverTexts = kPostgreSqlDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::PostgreSQL,
                .cannedList = RL::Limit, .cannedColumns = RL::None, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .webList = RL::Limit, .generatedSelectRows = 100, .ordersByCountAlias = false,
                .copiesByCreateAs = false,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Lower,
                .tableCase = NameCase::FoldsUnquoted, .columnCase = NameCase::FoldsUnquoted,
                .reservedWords = kPostgreSqlReserved,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = true,
                .hashComments = false, .dashCommentNeedsBlank = false, .nestedComments = true, .executableComments = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kPostgreSqlTypes,
                .lineBreakCountSql = "((LENGTH(CAST(%1 AS TEXT)) - LENGTH(REPLACE(CAST(%1 AS TEXT), CHR(13) || CHR(10), ''))) / 2)",
                .booleanTrue = "true", .booleanFalse = "false"};
    // The only row with holdsDeclaredLength false. It reads brackets and back-ticks but quotes
    // with double quotes, and it has both open forms, so file sources get the file form and DSNs
    // the DSN form.
    case DbKind::Sqlite:
        return {.kind = kind, .name = "SQLite", .driverTexts = kSqliteDrivers, .fileExtensions = kSqliteFiles,
                .driverFamily = db::DriverFamily::SQLite,
                .cannedList = RL::Limit, .cannedColumns = RL::None, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .webList = RL::Limit, .generatedSelectRows = 100, .ordersByCountAlias = false,
                .copiesByCreateAs = true,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Any,
                .tableCase = NameCase::Ignored, .columnCase = NameCase::Ignored,
                .reservedWords = kSqliteReserved,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = true, .readsBackticks = true, .backslashEscapes = false,
                .dollarQuotes = false,
                .hashComments = false, .dashCommentNeedsBlank = false, .nestedComments = false, .executableComments = false,
                .holdsDeclaredLength = false, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = "gDb.Open \"Driver={SQLite3 ODBC Driver};Database=\" & APPL_PHYSICAL_PATH & \"%1;\"\r\n",
                .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kSqliteTypes,
                .lineBreakCountSql = "((LENGTH(CAST(%1 AS TEXT)) - LENGTH(REPLACE(CAST(%1 AS TEXT), CHAR(13) || CHAR(10), ''))) / 2)",
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    case DbKind::Other:
        // Read like SQL Server (INFORMATION_SCHEMA, SET ROWCOUNT in the workbench, TOP on the web
        // pages, a SQL Server login); generated selects and sample rows carry no limit, as no
        // limit syntax is known to work.
        return {.kind = kind, .name = "", .driverTexts = kNone, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::Unknown,
                .cannedList = RL::SetRowCount, .cannedColumns = RL::SetRowCount, .generatedSelect = RL::None,
                .sampleRows = RL::None, .webList = RL::Top, .generatedSelectRows = 0, .ordersByCountAlias = false,
                .copiesByCreateAs = false,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Any,
                .tableCase = NameCase::Ignored, .columnCase = NameCase::Ignored,
                .reservedWords = kOtherReserved,
                .tablesFromCatalog = false, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .hashComments = true, .dashCommentNeedsBlank = false, .nestedComments = false, .executableComments = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kLoginOpen, .aspUsesLogin = true,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kOtherTypes,
                .lineBreakCountSql = nullptr,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    }
    // Reached only for a value outside the enumerators; such a value gets DbKind::Other's rules.
    return rulesFor(DbKind::Other);
}

// Recognition order: the first kind whose driver text matches decides.
constexpr DbKind kRecognitionOrder[] = {DbKind::Access, DbKind::SqlServer, DbKind::MySql,
                                        DbKind::Oracle, DbKind::PostgreSql, DbKind::Sqlite};

// The rows in enum order: RulesOf indexes them by the kind's value.
constexpr std::array<KindRules, kKindCount> kRules = [] {
    // Row i is rulesFor(DbKind(i)), so RulesOf can index by the enum value. This needs the values
    // to run from 0 to kKindCount - 1, which rowsInEnumOrder checks.
    std::array<KindRules, kKindCount> rows{};
    for (int i = 0; i < kKindCount; ++i) rows[size_t(i)] = rulesFor(static_cast<DbKind>(i));
    return rows;
}();

// Compilation fails if any row's kind differs from its index, for example when the enum is
// renumbered or rulesFor returns the wrong row for a case.
constexpr bool rowsInEnumOrder()
{
    for (int i = 0; i < kKindCount; ++i)
        if (static_cast<int>(kRules[size_t(i)].kind) != i) return false;
    return true;
}
static_assert(rowsInEnumOrder(), "row i of the table is the rules of DbKind value i");
constexpr bool sortedWords(const char *const *w)
{
    // Each adjacent pair is compared byte by byte as unsigned char, the same order as strcmp, and
    // the order must rise strictly, so a repeated word also fails. "IN" before "INDEX" passes
    // because the terminating 0 is below 'D'.
    for (; w[0] && w[1]; ++w) {
        const char *a = w[0], *b = w[1];
        while (*a && *a == *b) ++a, ++b;
        if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b)) return false;
    }
    return true;
}
constexpr bool reservedWordsSorted()
{
    // Every row's list is checked, shared ones included, because IsReservedWord's binary search
    // could miss a word in an unsorted list.
    for (const KindRules &r : kRules)
        if (!sortedWords(r.reservedWords)) return false;
    return true;
}
static_assert(reservedWordsSorted(), "reserved words are looked up by binary search");
static_assert(std::size(kRecognitionOrder) == kKindCount - 1, "every kind but Other is recognised");

// The tests cover ASCII only: accented letters count as neither letters nor digits, so a name
// containing them is never plain.
bool asciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Only the space character is trimmed; tabs and other whitespace stay part of the text.
QStringView trimBlanks(QStringView s)
{
    qsizetype start = 0, end = s.size();
    while (start < end && s.at(start) == u' ') ++start;
    while (end > start && s.at(end - 1) == u' ') --end;
    return s.sliced(start, end - start);
}

} // namespace

// There is no bounds check: the kind must be one of the enumerators.
const KindRules &RulesOf(DbKind kind) { return kRules[static_cast<size_t>(kind)]; }

RowLimit RowLimitOf(DbKind kind, RowLimitUse use)
{
    const KindRules &r = RulesOf(kind);
    switch (use) {
    case RowLimitUse::CannedList: return r.cannedList;
    case RowLimitUse::CannedColumns: return r.cannedColumns;
    case RowLimitUse::GeneratedSelect: return r.generatedSelect;
    case RowLimitUse::SampleRows: return r.sampleRows;
    case RowLimitUse::WebList: return r.webList;
    }
    // Reached only for a value outside RowLimitUse, which then behaves like CannedList.
    return r.cannedList;
}

// At most one field of the result is filled, and none for RowLimit::None. For example, Oracle with
// SampleRows and 50 gives condition "ROWNUM <= 50", and DbKind::Other with SampleRows leaves all
// fields empty.
RowLimitWords RowLimitWordsOf(DbKind kind, RowLimitUse use, int rows)
{
    const QString n = QString::number(rows);
    RowLimitWords w;
    switch (RowLimitOf(kind, use)) {
    case RowLimit::None: break;
    case RowLimit::Top: w.head = QStringLiteral("Top ") + n; break;
    case RowLimit::SetRowCount: w.before = QStringLiteral("SET ROWCOUNT ") + n; break;
    case RowLimit::RowNum: w.condition = QStringLiteral("ROWNUM <= ") + n; break;
    case RowLimit::Limit: w.tail = QStringLiteral("LIMIT ") + n; break;
    }
    return w;
}

QString AspOpenStatement(DbKind kind, bool isFile, const QString &dataSource, const QString &fileInApp)
{
    const KindRules &r = RulesOf(kind);
    // The file form is used for file sources, and also for DSNs when the kind has no DSN form. So
    // Access always opens by file, and SQLite opens by file only for files. A row with neither
    // form gives "".
    const bool asFile = r.aspOpenFile && (isFile || !r.aspOpenSource);
    if (asFile) return QString::fromLatin1(r.aspOpenFile).arg(fileInApp);
    if (r.aspOpenSource) return QString::fromLatin1(r.aspOpenSource).arg(dataSource);
    return QString();
}

// True only when both literals are set, which among the rows is PostgreSql alone.
bool HasBooleanLiterals(DbKind kind) { return RulesOf(kind).booleanTrue && RulesOf(kind).booleanFalse; }

QString KindName(DbKind kind) { return QString::fromLatin1(RulesOf(kind).name); }

// "MariaDB" is tried first as another name for MySql. Otherwise the name must equal a display
// name, ignoring case: "postgresql" gives PostgreSql. DbKind::Other is not in the recognition
// order, so "" or any unknown name gives Other through the fallback.
DbKind KindFromName(QStringView name)
{
    if (name.compare(u"MariaDB", Qt::CaseInsensitive) == 0) return DbKind::MySql;
    for (DbKind k : kRecognitionOrder)
        if (name.compare(QLatin1String(RulesOf(k).name), Qt::CaseInsensitive) == 0) return k;
    return DbKind::Other;
}

// Kinds are tried in recognition order, and the first contained text wins. So "MariaDB ODBC
// Driver" gives MySql, a description containing both "Access" and "SQL Server" gives Access, and
// an unmatched description gives Other.
DbKind KindFromDriver(QStringView driver)
{
    for (DbKind k : kRecognitionOrder)
        for (const char *const *t = RulesOf(k).driverTexts; *t; ++t)
            if (driver.contains(QLatin1String(*t), Qt::CaseInsensitive)) return k;
    return DbKind::Other;
}

std::optional<DbKind> KindFromFile(QStringView fileSpec)
{
    // A dot before the last slash or backslash belongs to a directory, so "/data.d/file" has no
    // extension. For example, "C:\db\a.ACCDB" gives Access, "x.sqlite3" gives Sqlite, and "x.txt"
    // or "file." gives nullopt.
    const qsizetype dot = fileSpec.lastIndexOf(u'.');
    const qsizetype slash = std::max(fileSpec.lastIndexOf(u'/'), fileSpec.lastIndexOf(u'\\'));
    if (dot < 0 || dot < slash) return std::nullopt;
    const QStringView ext = fileSpec.sliced(dot + 1);
    for (DbKind k : kRecognitionOrder)
        for (const char *const *e = RulesOf(k).fileExtensions; *e; ++e)
            if (ext.compare(QLatin1String(*e), Qt::CaseInsensitive) == 0) return k;
    return std::nullopt;
}

// The patterns come in recognition order: "*.mdb", "*.accdb", "*.db", "*.sqlite", "*.sqlite3".
QStringList DatabaseFilePatterns()
{
    QStringList out;
    for (DbKind k : kRecognitionOrder)
        for (const char *const *e = RulesOf(k).fileExtensions; *e; ++e) out << QStringLiteral("*.") + QLatin1String(*e);
    return out;
}

// The name is upper-cased in ASCII and looked up in the kind's sorted list. For example, "select"
// is looked up as "SELECT", and an empty name is never found.
bool IsReservedWord(QStringView name, DbKind kind)
{
    const char *const *words = RulesOf(kind).reservedWords;
    const char *const *end = words;
    while (*end) ++end;
    // The lists are sorted upper case; a reserved word is ASCII, so anything else is no word.
    QByteArray upper;
    upper.reserve(name.size());
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        if (c > 0x7f) return false;
        // Subtracting 32 maps a to z onto A to Z, and other ASCII is kept, so "order_by" is looked
        // up as "ORDER_BY".
        upper += char(c >= u'a' && c <= u'z' ? c - 32 : c);
    }
    // Uses the same strcmp order that reservedWordsSorted checked at compile time, which
    // binary_search requires.
    return std::binary_search(words, end, upper.constData(),
                              [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
}

namespace {
// ASCII letters, digits and "_", not starting with a digit.
bool isIdentifier(QStringView name)
{
    // An empty name or one with a leading digit is rejected first, so "1st" is no identifier while
    // "_1st" is.
    if (name.isEmpty() || asciiDigit(name.front().unicode())) return false;
    for (QChar ch : name)
        if (!asciiDigit(ch.unicode()) && !asciiLetter(ch.unicode()) && ch != u'_') return false;
    return true;
}
} // namespace

// A plain name can be written without quotes: ASCII letters, digits and "_", no leading digit,
// letters in the case the kind requires, and not reserved. For PostgreSql "orders" is plain, but
// "Orders" and "order" are not; for MySql "Orders" is plain.
bool IsPlainName(QStringView name, DbKind kind)
{
    if (name.isEmpty() || asciiDigit(name.front().unicode())) return false;
    const PlainCase plain = RulesOf(kind).plainCase;
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        if (asciiDigit(c) || c == u'_') continue;
        if (!asciiLetter(c)) return false;
        if (plain == PlainCase::Lower && c >= u'A' && c <= u'Z') return false;
        if (plain == PlainCase::Upper && c >= u'a' && c <= u'z') return false;
    }
    return !IsReservedWord(name, kind);
}

// The name is wrapped in the kind's quotes and each closing-quote character inside is doubled: for
// MySql a`b becomes `a``b`, and for Access a]b becomes [a]]b]. Opening characters are not doubled.
QString QuotedName(QStringView bare, DbKind kind)
{
    const KindRules &r = RulesOf(kind);
    QString out;
    out.reserve(bare.size() + 2);
    out += QChar(r.quoteOpen);
    for (QChar c : bare) {
        out += c;
        if (c.unicode() == r.quoteClose) out += c;
    }
    out += QChar(r.quoteClose);
    return out;
}

QString QuoteName(QStringView bare, DbKind kind)
{
    // Quotes are added only when needed, so for PostgreSql "orders" comes back as it is while
    // "Order Date" comes back in double quotes.
    return IsPlainName(bare, kind) ? bare.toString() : QuotedName(bare, kind);
}

bool IsQuotedName(QStringView text, DbKind kind)
{
    const KindRules &r = RulesOf(kind);
    // Needs both outer quote characters, so a single quote character is never taken as a quoted
    // name.
    if (text.size() < 2 || text.front().unicode() != r.quoteOpen || text.back().unicode() != r.quoteClose)
        return false;
    const QStringView inner = text.sliced(1, text.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i).unicode() != r.quoteClose) continue;
        // Every inner closing quote must be doubled; a lone one, as in "a"b" for PostgreSql, means
        // the text is not one quoted name.
        if (i + 1 >= inner.size() || inner.at(i + 1).unicode() != r.quoteClose) return false;
        ++i;
    }
    return true;
}

QString UnquoteName(QStringView listed, DbKind kind)
{
    // Undoes QuotedName: each doubled closing quote collapses to one, so for MySql `a``b` gives
    // a`b. Text that is not a valid quoted name comes back unchanged.
    if (!IsQuotedName(listed, kind)) return listed.toString();
    const char16_t close = RulesOf(kind).quoteClose;
    const QStringView inner = listed.sliced(1, listed.size() - 2);
    QString out;
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        out += inner.at(i);
        if (inner.at(i).unicode() == close) ++i;
    }
    return out;
}

QString UnquoteAnyKind(QStringView listed)
{
    // One kind per quote style: brackets, back-ticks, double quotes.
    for (DbKind k : {DbKind::Access, DbKind::MySql, DbKind::PostgreSql})
        if (IsQuotedName(listed, k)) return UnquoteName(listed, k);
    return listed.toString();
}

QString EarlierListedName(QStringView listed, DbKind kind)
{
    const QString bare = UnquoteName(listed, kind);
    // A name with a blank is bracketed whatever the kind: for PostgreSql "my table" in double
    // quotes gives [my table], and "t" in double quotes gives t.
    return bare.contains(u' ') ? QLatin1Char('[') + bare + QLatin1Char(']') : bare;
}

QStringList BareNameCandidates(QStringView listed, DbKind kind)
{
    // An unquoted identifier means what the kind folds it to (the Case menu may have re-cased a
    // plain name): that spelling comes first. The earlier listed form put a name with a blank in
    // brackets whatever the kind.
    QStringList out;
    // For PostgreSql, Orders yields orders then Orders; for "[my t]" it yields "[my t]" then my t,
    // because only the Access unquoting removes the brackets.
    if (!IsQuotedName(listed, kind) && isIdentifier(listed)) {
        const PlainCase plain = RulesOf(kind).plainCase;
        if (plain == PlainCase::Lower) out << listed.toString().toLower();
        if (plain == PlainCase::Upper) out << listed.toString().toUpper();
    }
    // Duplicates are dropped and the first occurrence keeps its place.
    for (const QString &c : {UnquoteName(listed, kind), UnquoteName(listed, DbKind::Access), listed.toString()})
        if (!out.contains(c)) out << c;
    return out;
}

CasePreference SafeCase(DbKind kind, NameRole role, CasePreference preference, bool serverIgnoresTableCase)
{
    const KindRules &r = RulesOf(kind);
    const NameCase rule = role == NameRole::Table ? r.tableCase : r.columnCase;
    // Only an AskServer rule can override the preference: if the server was not found to ignore
    // case, it falls back to Normal. No row's columnCase is AskServer, so for columns the
    // preference always passes through.
    if (rule == NameCase::AskServer && !serverIgnoresTableCase) return CasePreference::Normal;
    return preference;
}

namespace {

// Re-casing a quoted name keeps its meaning only where the server ignores case in quotes too.
bool quotesKeepCase(DbKind kind, NameRole role)
{
    const KindRules &r = RulesOf(kind);
    // True means quoted text keeps its exact case. That holds for the FoldsUnquoted kinds, Oracle
    // and PostgreSql, where quotes make a name case-exact.
    return (role == NameRole::Table ? r.tableCase : r.columnCase) == NameCase::FoldsUnquoted;
}

QString fromBare(QStringView bare, DbKind kind, NameRole role, CasePreference preference)
{
    // Plain names are re-cased and left unquoted. Other names are quoted, after being re-cased
    // unless quotes keep case: for PostgreSql "my t" is quoted unchanged, while for Access it is
    // re-cased and bracketed.
    if (IsPlainName(bare, kind)) return ApplyCase(bare, preference);
    return QuotedName(quotesKeepCase(kind, role) ? bare.toString() : ApplyCase(bare, preference), kind);
}

QString recasedQuoted(QStringView quoted, DbKind kind, NameRole role, CasePreference preference)
{
    return quotesKeepCase(kind, role) ? quoted.toString() : ApplyCase(quoted, preference);
}

} // namespace

QString ListedFromBare(QStringView bare, DbKind kind, CasePreference preference, bool serverIgnoresTableCase)
{
    // The preference is passed through SafeCase first, so an AskServer kind re-cases only when the
    // server ignores table case.
    return fromBare(bare, kind, NameRole::Table,
                    SafeCase(kind, NameRole::Table, preference, serverIgnoresTableCase));
}

QString ListedName(QStringView listed, DbKind kind, CasePreference preference, bool serverIgnoresTableCase)
{
    // Text a person or a stored setting gave: blanks around it are not part of the name.
    const CasePreference c = SafeCase(kind, NameRole::Table, preference, serverIgnoresTableCase);
    const QStringView trimmed = trimBlanks(listed);
    if (IsQuotedName(trimmed, kind)) return recasedQuoted(trimmed, kind, NameRole::Table, c);
    // An Access-style bracketed name is unwrapped here, so for PostgreSql "[My T]" becomes "My T"
    // in double quotes.
    const QString bare = UnquoteName(trimmed, DbKind::Access);   // the earlier bracketed form
    // An identifier is only re-cased (the kinds that fold unquoted names fold it back), unless
    // the kind reserves it.
    if (isIdentifier(bare) && !IsReservedWord(bare, kind)) return ApplyCase(bare, c);
    // Reserved words and non-identifiers reach this point: for PostgreSql "order" comes back in
    // double quotes, because ORDER is reserved.
    return fromBare(bare, kind, NameRole::Table, c);
}

QString RecasedListedName(QStringView listed, DbKind kind, NameRole role, CasePreference preference,
                          bool serverIgnoresTableCase)
{
    // The same SafeCase gate, applied to whichever role is asked for.
    const CasePreference c = SafeCase(kind, role, preference, serverIgnoresTableCase);
    if (IsQuotedName(listed, kind)) return recasedQuoted(listed, kind, role, c);
    // Plain names are only re-cased, and stay unquoted.
    if (IsPlainName(listed, kind)) return ApplyCase(listed, c);
    // Any other text (a name listed by an earlier version, a data source name) is only re-cased
    // where the kind ignores case altogether.
    const KindRules &r = RulesOf(kind);
    // For example, an unquoted "My Table" comes back unchanged for PostgreSql, whose table rule is
    // FoldsUnquoted, but is re-cased for SqlServer.
    return (role == NameRole::Table ? r.tableCase : r.columnCase) == NameCase::Ignored ? ApplyCase(listed, c)
                                                                                         : listed.toString();
}

QString SqlNameOfBare(QStringView bare, DbKind kind, CasePreference preference)
{
    // The server flag is left out; that cannot change the result, since no row's columnCase is
    // AskServer.
    const CasePreference c = SafeCase(kind, NameRole::Column, preference);
    // Text already quoted in the kind's style is not quoted again; it is kept or re-cased as
    // quotesKeepCase decides.
    if (IsQuotedName(bare, kind)) return recasedQuoted(bare, kind, NameRole::Column, c);
    return fromBare(bare, kind, NameRole::Column, c);
}

QString CaseAndBrackets(const QString &name, CasePreference preference, DbKind kind)
{
    // The same result as SqlNameOfBare, with the arguments in a different order.
    return SqlNameOfBare(name, kind, preference);
}

} // namespace dv
