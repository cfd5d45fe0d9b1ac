-- Dorvane's internal database. Run once, inside one transaction, when Dorvane.mdb is created.
-- Declared types: VARCHAR(n) = text, LONGTEXT = memo, INTEGER = number, DATETIME = date/time
-- (stored as 'yyyy-MM-dd HH:mm:ss'), YESNO = Yes/No (kept at 0/1 by triggers the program adds;
-- read back as True/False). Text comparisons use the default binary collation: case-sensitive.

CREATE TABLE Setup (
    SetupID INTEGER NOT NULL PRIMARY KEY,
    CustomerName VARCHAR(255),
    EmailAddress VARCHAR(255),
    DateInstalled DATETIME,
    LicensedToName VARCHAR(255),
    CopyrightNotice VARCHAR(255),
    HomePage VARCHAR(255),
    DisplaySystemTables YESNO,
    LastAddDbPath VARCHAR(255),
    LastAddDbDrive VARCHAR(255),
    ASPProjectDir VARCHAR(255),
    ASPProjectName VARCHAR(255),
    ASPProjectDrive VARCHAR(255),
    LocalHostDir VARCHAR(255),
    VBProjectDir VARCHAR(255),
    VBProjectName VARCHAR(255),
    VBProjectDrive VARCHAR(255),
    DatabaseFileSpec VARCHAR(255),
    CreateASPAboutBox YESNO,
    CreateVBAboutBox YESNO,
    UseOptionExplicit YESNO,
    UseDefaultTextBoxWidth YESNO,
    DefaultTextBoxWidth INTEGER,
    DeleteAllFilesInVBProjectDirectory YESNO,
    DeleteAllFilesInASPProjectDirectory YESNO,
    DeleteAllFilesInHTMLProjectDirectory YESNO,
    OverwriteVBFiles YESNO,
    OverwriteASPFiles YESNO,
    OverwriteHTMLFiles YESNO,
    OverwriteDHTMLFiles YESNO,
    OverwriteFiles1 VARCHAR(255),
    OverwriteFiles2 VARCHAR(255),
    DontShowAgainSpashScreen YESNO,
    DontShowAgain1 YESNO,
    DontShowAgain2 YESNO,
    DontShowAgain3 YESNO,
    DontShowAgain4 YESNO,
    DontShowAgain5 YESNO,
    DontShowAgain6 YESNO,
    NumberOfTimesRan INTEGER,
    NumberOfTimesClosed INTEGER,
    NumberOfQueriesExecuted INTEGER,
    NumberOfVBAppsAttempted INTEGER,
    NumberOfVBAppsGenerated INTEGER,
    NumberOfASPAppsAttempted INTEGER,
    NumberOfASPAppsGenerated INTEGER,
    LanguageID VARCHAR(255),
    DbListboxWidth INTEGER,
    TableListboxWidth INTEGER,
    FieldListboxWidth INTEGER,
    ListBoxSQLCommandsForAccessDb LONGTEXT,
    ListBoxSQLCommandsForNonAccessDb LONGTEXT,
    ListBoxSQLQualifiers LONGTEXT,
    ListBoxOperators LONGTEXT,
    BlankNumber1 INTEGER,
    BlankNumber2 INTEGER,
    BlankNumber3 INTEGER,
    BlankNumber4 INTEGER,
    BlankString1 VARCHAR(255),
    BlankString2 VARCHAR(255),
    BlankString3 VARCHAR(255),
    BlankString4 VARCHAR(255),
    BlankMemo1 LONGTEXT,
    BlankMemo2 LONGTEXT,
    BlankMemo3 LONGTEXT,
    BlankMemo4 LONGTEXT,
    BlankDate1 DATETIME,
    BlankDate2 DATETIME,
    BlankDate3 DATETIME,
    BlankDate4 DATETIME,
    DateTimeCreated DATETIME,
    DateTimeLastUpdated DATETIME
);

-- The one settings row. Counters start at 0; the dates stay Null until the first run.
INSERT INTO Setup (
    SetupID, DisplaySystemTables, CreateASPAboutBox, CreateVBAboutBox, UseOptionExplicit,
    UseDefaultTextBoxWidth, DefaultTextBoxWidth,
    DeleteAllFilesInVBProjectDirectory, DeleteAllFilesInASPProjectDirectory,
    DeleteAllFilesInHTMLProjectDirectory,
    OverwriteVBFiles, OverwriteASPFiles, OverwriteHTMLFiles, OverwriteDHTMLFiles,
    DontShowAgainSpashScreen, DontShowAgain1, DontShowAgain2, DontShowAgain3,
    DontShowAgain4, DontShowAgain5, DontShowAgain6,
    NumberOfTimesRan, NumberOfTimesClosed, NumberOfQueriesExecuted,
    NumberOfVBAppsAttempted, NumberOfVBAppsGenerated,
    NumberOfASPAppsAttempted, NumberOfASPAppsGenerated, LanguageID)
VALUES (
    1, 0, 0, 0, 0,
    0, 4000,
    0, 0,
    0,
    0, 0, 0, 0,
    0, 0, 0, 0,
    0, 0, 0,
    0, 0, 0,
    0, 0,
    0, 0, 'en');

CREATE TABLE Databases (
    DatabaseID INTEGER PRIMARY KEY AUTOINCREMENT,
    DatabaseName VARCHAR(255),
    DatabaseFileSpec VARCHAR(255)
);

-- The program reads DSNUserID and DSNPassword by position (third and fourth column).
CREATE TABLE DSNPasswords (
    DSNPasswordID INTEGER PRIMARY KEY AUTOINCREMENT,
    DSN VARCHAR(255),
    DSNUserID VARCHAR(255),
    DSNPassword VARCHAR(255)
);

CREATE TABLE TableFilters (
    DatabaseName VARCHAR(255),
    TableFilter VARCHAR(255)
);

CREATE TABLE IncludeOnlyTableFilters (
    DatabaseName VARCHAR(255),
    IncludeOnlyTableFilter VARCHAR(255)
);

CREATE TABLE Queries (
    QueryDate DATETIME,
    Description VARCHAR(255),
    QueryNumber INTEGER,
    SQLQueryText LONGTEXT,
    QueryResultGrid LONGTEXT,
    NumberOfColumns INTEGER,
    QueryExecutionTime VARCHAR(255)
);
CREATE INDEX QueriesByDescription ON Queries (Description, QueryNumber);

CREATE TABLE ColumnInfo (
    Description VARCHAR(255),
    QueryNumber INTEGER,
    ColumnNumber INTEGER,
    ColumnHeading VARCHAR(255),
    ColumnWidth INTEGER
);
CREATE INDEX ColumnInfoByDescription ON ColumnInfo (Description, QueryNumber, ColumnNumber);

CREATE TABLE FormField (
    FFID INTEGER PRIMARY KEY AUTOINCREMENT,
    FFField VARCHAR(255),
    FFDatabase VARCHAR(255),
    FFTable VARCHAR(255),
    FFLookupField VARCHAR(255),
    FFLookupTable VARCHAR(255),
    FFObjectType VARCHAR(255),
    FFLocked YESNO,
    FFVisible YESNO,
    FFOrdinalPosition INTEGER
);
CREATE INDEX FormFieldByColumn ON FormField (FFDatabase, FFTable, FFField);

CREATE TABLE SQLSyntax (
    SQLSyntaxID INTEGER PRIMARY KEY AUTOINCREMENT,
    SQLSyntaxName VARCHAR(255),
    SQLSyntaxText LONGTEXT
);

CREATE TABLE VBLibraryRoutine (
    VBLibraryRoutineID INTEGER PRIMARY KEY AUTOINCREMENT,
    VBLibraryRoutineName VARCHAR(255),
    VBLibraryRoutineText LONGTEXT
);

CREATE TABLE MyVBRoutine (
    MyVBRoutineID INTEGER PRIMARY KEY AUTOINCREMENT,
    MyVBRoutineName VARCHAR(255),
    MyVBRoutineVBCode LONGTEXT
);

CREATE TABLE WinAPIDeclare (
    WinAPIDeclareID INTEGER PRIMARY KEY AUTOINCREMENT,
    WinAPIDeclareName VARCHAR(255),
    WinAPIDeclareVBCode LONGTEXT
);
