#pragma once
// What the photo-paper flow tells the notebook sheet that runs it.
#include <QString>

class CustomPaperFlow;

class CustomPaperFlowDelegate {
public:
    virtual ~CustomPaperFlowDelegate() = default;

    // A paper was created, given a new photo or renamed: the sheet selects it
    // (selectedPaperGUID), dismisses its popovers and refills the paper strip with "CUSTOM".
    // The flow's own popovers are dismissed right after this call.
    virtual void customPaperFlowSavedCustomPaper(CustomPaperFlow* flow, const QString& paperGUID) = 0;
};
