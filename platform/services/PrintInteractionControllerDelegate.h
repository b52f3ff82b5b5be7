#pragma once
// Told when the print dialog has closed, whether the user printed or not.
class PrintInteractionController;

class PrintInteractionControllerDelegate {
public:
    virtual ~PrintInteractionControllerDelegate() = default;
    virtual void printInteractionControllerDidDismissPrinterOptions(PrintInteractionController* controller) = 0;
};
