// Checks generated Visual Basic 6 source by the rules VB6 applies when it loads and compiles a
// project, as far as they can be judged without it: control names unique within a form (control
// arrays aside) and valid identifiers of at most 40 characters, procedure names unique within a
// module, no line longer than 1023 characters, every Begin closed by End, every control that the
// code names (name.Member, name_Event procedures) present on the form, Sub / Function /
// Property / If / For / Do / While / With / Select blocks balanced, declared variables valid
// names, no string literal touching a name and no comment starting inside a name. Test helper
// only.
#pragma once

#include <QList>
#include <QString>

#include <string>

namespace vbcheck {

enum class VbFileKind { Form, Module, Project };

struct Violation {
    int line = 0;        // 1-based; 0 for the whole file
    QString rule;        // "line-length", "control-name", "duplicate-control", "begin-end",
                         // "duplicate-procedure", "missing-control", "block", "project",
                         // "literal", "declaration"
    QString message;
};

QList<Violation> CheckVbText(VbFileKind kind, const QString &text);
// The kind from the name's ending: .frm, .bas or .vbp (anything else is checked as a module).
QList<Violation> CheckVbFile(const QString &fileName, const QString &text);

// One line per violation, for test messages.
std::string Describe(const QList<Violation> &violations);

} // namespace vbcheck
