#pragma once
// One run of an export: the page steps, the files and the delivery. Made by ExportManager's
// performExport and dropped when the run ends.
class ExportManager;

class ExportRun {
public:
    explicit ExportRun(ExportManager& engine) : m_engine(engine) { }

private:
    ExportManager& m_engine;
};
