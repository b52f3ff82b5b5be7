#pragma once
// What an online destination delivers once the export's files are written: the format, the
// export's name, the files in page order with their page numbers, and where progress, messages
// and page tags go (the engine's delegate and message).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ExportManager;
class ExportManagerDelegate;

struct ExportDelivery {
    bool pdf = false;
    QString filename; // the export's name
    QStringList files; // the PDF, or one PNG per page
    std::vector<unsigned> pages; // 0-based page indexes, in the order of `files` (PNG)
    ExportManagerDelegate* delegate = nullptr;
    std::function<void(const QString& message)> setMessage; // already localised

    static ExportDelivery from(ExportManager& engine);
    int count() const { return int(pdf ? 1 : files.size()); }
    unsigned pageIndex(int k) const { return k < int(pages.size()) ? pages[k] : unsigned(k); }
    // "%@ P%d.png": the page's own number (its index + 1).
    QString pageFileName(int k) const;
};
