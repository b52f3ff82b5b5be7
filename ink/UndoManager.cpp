#include "ink/UndoManager.h"

#include "platform/services/Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

UndoManager::~UndoManager()
{
    m_worker.waitUntilIdle();
}

QString UndoManager::patchFileName(int32_t serial)
{
    return QString("undo2755581%1.png").arg(serial);
}

bool UndoManager::isPatchFileName(const QString& name)
{
    static const QRegularExpression pattern("^undo2755581(0|[1-9][0-9]*)\\.png$");
    return pattern.match(name).hasMatch();
}

QString UndoManager::patchFilePath(int32_t serial)
{
    return QDir(Paths::cachesDirectory()).filePath(patchFileName(serial));
}

void UndoManager::updateUndoCache(std::shared_ptr<UndoCache> step)
{
    if (!step)
        return;
    while (int32_t(m_steps.size()) > m_undoCount)
        m_steps.pop_back();
    step->setUndoSerial(m_undoCount);
    m_steps.push_back(std::move(step));
    ++m_undoCount;
    if (m_undoCount >= 2)
        serializUndoCacheImage(m_steps[size_t(m_undoCount) - 2]);
}

std::shared_ptr<UndoCache> UndoManager::performUndo()
{
    if (m_undoCount == 0)
        return nullptr;
    --m_undoCount;
    auto step = m_steps[size_t(m_undoCount)];
    if (m_undoCount >= 1)
        getUndoCacheImage(m_steps[size_t(m_undoCount) - 1]);
    if (int32_t(m_steps.size()) - m_undoCount >= 2)
        serializUndoCacheImage(m_steps[size_t(m_undoCount) + 1]);
    return step;
}

std::shared_ptr<UndoCache> UndoManager::performRedo()
{
    if (m_undoCount == int32_t(m_steps.size()))
        return nullptr;
    auto step = m_steps[size_t(m_undoCount)];
    ++m_undoCount;
    if (m_undoCount > 1)
        serializUndoCacheImage(m_steps[size_t(m_undoCount) - 2]);
    if (m_undoCount < int32_t(m_steps.size()))
        getUndoCacheImage(m_steps[size_t(m_undoCount)]);
    return step;
}

void UndoManager::clearCache()
{
    m_steps.clear();
    m_undoCount = 0;
    const QString caches = Paths::cachesDirectory();
    // Queued behind the transfers already requested, so no late spill survives the clearing.
    m_worker.enqueue([caches] {
        const QDir dir(caches);
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QString& name : names) {
            if (isPatchFileName(name))
                QFile::remove(dir.filePath(name));
        }
    });
}

void UndoManager::serializUndoCacheImage(const std::shared_ptr<UndoCache>& step)
{
    step->transferRequested();
    const QString file = patchFilePath(step->undoSerial());
    m_worker.enqueue([step, file] {
        step->spillTo(file);
        step->transferDone();
    });
}

void UndoManager::getUndoCacheImage(const std::shared_ptr<UndoCache>& step)
{
    step->transferRequested();
    const QString file = patchFilePath(step->undoSerial());
    m_worker.enqueue([step, file] {
        step->reloadFrom(file);
        step->transferDone();
    });
}
