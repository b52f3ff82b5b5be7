#pragma once
// A view controller for tests that writes every life-cycle and rotation call into a shared log as
// "<name> <call> <arguments>", accepts the orientations it is given, and runs optional probes
// inside the calls (to read state at that very moment).
#include "platform/ui/ViewController.h"

#include <QStringList>
#include <functional>
#include <set>

class RecordingViewController : public ViewController {
public:
    RecordingViewController(const QString& name, QStringList* log, std::set<int> accepted = { 1 });

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    std::vector<ViewController*> childViewControllersForForwarding() const override { return forwardTo; }

    std::set<int> accepted;
    bool logQuestions = false; // log shouldAutorotate too
    std::vector<ViewController*> forwardTo;
    // Run inside the matching call, after it is logged.
    std::function<void()> onLoadView, onWillAppear, onWillRotate, onWillAnimate, onDidRotate;

private:
    void record(const QString& call);
    QString m_name;
    QStringList* m_log;
};
