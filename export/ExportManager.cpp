#include "export/ExportManager.h"

#include "export/ExportRun.h"
#include "export/ExportServiceDestination.h"
#include "platform/services/StringTable.h"

ExportManager::ExportManager() = default;
ExportManager::~ExportManager() = default;

void ExportManager::setServiceDestination(std::shared_ptr<ExportServiceDestination> destination)
{
    m_service = std::move(destination);
}

QString ExportManager::filenameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("ExportFilenameCannotBeBlank");
    if (name.startsWith(u'.') || name.contains(u'/') || name.toUtf8().size() > kMaxFilenameBytes)
        return QStringLiteral("ExportFilenameNotAllowed");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("ExportFilenameNotAllowed");
    }
    return {};
}

void ExportManager::stop(const QString& messageKey)
{
    m_exportMessage = localized(messageKey);
    if (m_delegate)
        m_delegate->exportStoppedInError();
}

void ExportManager::performExport()
{
    m_exportFilesGenerationComplete = false;
    m_exportedFiles.clear();
    if (const QString problem = filenameProblem(m_exportFilename); !problem.isEmpty())
        return stop(problem);
    if (m_selectedPageNumbersSet.empty())
        return stop(QStringLiteral("NoPagesSelectedForExport"));
    m_pagesArray.assign(m_selectedPageNumbersSet.begin(), m_selectedPageNumbersSet.end());
    stop(QStringLiteral("ExportWriteFailed"));
}

void ExportManager::clearCacheAsNeeded()
{
}
