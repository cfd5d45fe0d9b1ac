// Placeholder bodies so that the dialog links while the project writer is written.
#include "main/codegen/project/VbProject.h"

namespace dv::codegen {
QString VBProjectFile(const VbProjectSettings &, const QList<TableDescription> &) { return {}; }
QString VBWorkspaceFile(const VbProjectSettings &, const QList<TableDescription> &) { return {}; }
QString VBMainForm(const VbProjectSettings &, const QList<TableDescription> &) { return {}; }
QString VBAboutForm(const VbProjectSettings &) { return {}; }
QString VBModule1(const VbProjectSettings &, const QList<TableDescription> &, const VbConnectionInfo &) { return {}; }
QString VBPrintGridModule() { return {}; }
GenerationResult WriteVbProject(UserSource &, const VbProjectSettings &, const VbConnectionInfo &,
                                const TextWidth &, GenerationEvents &)
{
    return {};
}
} // namespace dv::codegen
