/*
 * Holds one export's options and run state. performExport checks the name and the page selection,
 * then hands the work to a new ExportRun, which reads and writes the private fields as a friend.
 * stop reports a problem found before any run exists.
 */
#include "export/ExportManager.h"

#include "export/ExportRun.h"
#include "export/ExportServiceDestination.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Application.h"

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
    // The leading-dot test also refuses "." and "..". The limit counts UTF-8 bytes, so 100
    // two-byte characters (200 bytes) pass and 101 do not.
    if (name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\') || name.toUtf8().size() > kMaxFilenameBytes)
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
    // Resetting the previous run destroys it, which waits for its workers and removes its
    // unfinished files before this run's state is cleared.
    m_run.reset();
    m_exportFilesGenerationComplete = false;
    m_exportedFiles.clear();
    if (const QString problem = filenameProblem(m_exportFilename); !problem.isEmpty())
        return stop(problem);
    if (m_selectedPageNumbersSet.empty())
        return stop(QStringLiteral("NoPagesSelectedForExport"));
    // The std::set is already sorted, so pagesArray is ascending without duplicates.
    m_pagesArray.assign(m_selectedPageNumbersSet.begin(), m_selectedPageNumbersSet.end());
    m_currentExportPage = 0;
    m_filePath.clear();
    // The screen stays awake until the host ends the export.
    if (Application* application = Application::instance())
        application->setIdleTimerDisabled(true);
    m_run = std::make_unique<ExportRun>(*this);
    m_run->start();
}

void ExportManager::clearCacheAsNeeded()
{
    if (m_run)
        m_run->removeScratch();
}
